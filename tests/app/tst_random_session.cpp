// Random sessions over the real main window: menu commands, slider keys, option clicks, message
// boxes answered and Help windows closed by the test, ticks. After every event the widgets must
// show exactly the row of the control-state table the simulation is in, and the sliders, the
// readouts and the option group what the session's own record of the user's moves says.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>
#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "model/slider_ranges.h"
#include "present/readouts.h"

using namespace sonicle2;

namespace {

// What the test answered in the last modal window it closed.
struct Answered {
    QString window;  // the object name of the box or Help window
    bool yes = false;
};

// Closes whatever modal window is open by the time the event loop comes round: a message box
// with the given answer (OK when it has only that), a Help window with OK.
void closeNextModal(bool yes, int afterMs, Answered* answered) {
    *answered = Answered();
    QTimer::singleShot(afterMs, [yes, answered] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
            if (button == nullptr)
                button = box->button(QMessageBox::Ok);
            *answered = {box->objectName(), button == box->button(QMessageBox::Yes)};
            button->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            *answered = {dialog->objectName(), true};
            dialog->accept();
        }
    });
}

// The user's moves as the session made them: where each slider should stand, whether it has
// moved yet (its readout's suffix changes for good), and which option should be checked.
struct SessionRecord {
    std::array<int, 3> position{0, 0, kFrequencyMin};  // source, receiver, frequency
    std::array<bool, 2> moved{};                       // source, receiver
    int option = 2;

    // A key on an unlocked slider moves it by 1, within its range.
    void step(std::size_t slider, int by) {
        const int min = slider == 2 ? kFrequencyMin : kVelocityMin;
        const int max = slider == 2 ? kFrequencyMax : kVelocityMax;
        const int next = std::clamp(position[slider] + by, min, max);
        if (next != position[slider] && slider < 2)
            moved[slider] = true;
        position[slider] = next;
    }
};

QString velocityText(int position, bool moved, const std::string& separator) {
    return QString::fromStdString(
        velocityReadout(position, 10.0, moved ? kSuffixAfterChange : kSuffixAtCreation, separator));
}

// The names of what differs from the control-state row and from the record.
QStringList wronglyShown(const MainWindowParts& parts, const SessionRecord& record) {
    const Simulation& simulation = parts.window.simulation();
    QStringList wrong = differencesFrom(parts, reachableIn(simulation.controlState()));
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    const auto same = [&](const char* name, bool equal) {
        if (!equal)
            wrong << QString::fromLatin1(name);
    };
    same("option item", parts.checkedOption() == record.option);
    same("source slider position", parts.sourceSlider->value() == record.position[0]);
    same("receiver slider position", parts.receiverSlider->value() == record.position[1]);
    same("frequency slider position", parts.frequencySlider->value() == record.position[2]);
    same("source velocity", simulation.state().sourceVelocity == record.position[0]);
    same("receiver velocity", simulation.state().receiverVelocity == record.position[1]);
    same("source readout", parts.sourceReadout->text() ==
                               velocityText(record.position[0], record.moved[0], separator));
    same("receiver readout", parts.receiverReadout->text() ==
                                 velocityText(record.position[1], record.moved[1], separator));
    same("frequency readout",
         parts.frequencyReadout->text() ==
             QString::fromStdString(frequencyReadout(record.position[2], separator)));
    return wrong;
}

}  // namespace

class TestRandomSession : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void widgetsFollowTheStateTable_data() {
        QTest::addColumn<unsigned>("seed");
        for (const unsigned seed : {3u, 5u, 17u, 2026u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void widgetsFollowTheStateTable() {
        QFETCH(unsigned, seed);
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        MainWindow window;
        MainWindowParts parts(window);
        REQUIRE_PARTS(parts);
        const std::array<QScrollBar*, 3> sliders = {parts.sourceSlider, parts.receiverSlider,
                                                    parts.frequencySlider};
        SessionRecord record;
        Answered answered;
        QStringList log;
        // Pauses are rare and tick bursts long enough that runs end often, so that the settings
        // change between runs and Start meets both of its boxes (seed 5 the error box).
        for (int event = 0; event < 400; ++event) {
            const int roll = pick(0, 99);
            if (roll < 25) {
                const auto which = static_cast<std::size_t>(pick(0, 2));
                QScrollBar* slider = sliders[which];
                const int steps = pick(1, 6);
                const bool right = pick(0, 1) != 0;
                for (int i = 0; i < steps; ++i) {
                    if (slider->isEnabled())
                        record.step(which, right ? 1 : -1);
                    QTest::keyClick(slider, right ? Qt::Key_Right : Qt::Key_Left);
                }
                log << QStringLiteral("%1 %2 x%3")
                           .arg(slider->objectName())
                           .arg(right ? "right" : "left")
                           .arg(steps);
            } else if (roll < 37) {
                const int item = pick(0, 2);
                if (parts.optionGroup->isEnabled())
                    record.option = item;
                // On the item's caption: a radio button answers clicks on its circle and text.
                QRadioButton* button = parts.optionItems[static_cast<std::size_t>(item)];
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, button->height() / 2));
                log << QStringLiteral("option %1").arg(item);
            } else if (roll < 50) {
                const bool yes = pick(0, 3) != 0;
                closeNextModal(yes, 0, &answered);
                parts.startAction->trigger();
                // Yes to the opposite-signs question switches the option to the last item.
                if (answered.window == QLatin1String("questionBox") && answered.yes)
                    record.option = 2;
                log << QStringLiteral("Start (%1: %2)")
                           .arg(answered.window.isEmpty() ? "no box" : answered.window)
                           .arg(answered.yes ? "yes" : "no");
            } else if (roll < 54) {
                parts.pauseAction->trigger();
                log << "Pause";
            } else if (roll < 64) {
                parts.resumeAction->trigger();
                log << "Resume";
            } else if (roll < 94) {
                const int ticks = pick(1, pick(0, 1) == 0 ? 1200 : 60);
                for (int i = 0; i < ticks && parts.frameTimer->isActive(); ++i)
                    window.tick();
                log << QStringLiteral("%1 ticks").arg(ticks);
            } else {
                // A Help window for a few real timer intervals: the run goes on behind it.
                closeNextModal(true, pick(0, 60), &answered);
                (pick(0, 1) != 0 ? parts.contentsAction : parts.aboutAction)->trigger();
                log << QStringLiteral("Help (%1)").arg(answered.window);
            }
            QCoreApplication::processEvents();  // a pending closer finds nothing to close
            const QStringList wrong = wronglyShown(parts, record);
            if (!wrong.isEmpty())
                QFAIL(
                    qPrintable(QStringLiteral("seed %1, event %2, state %3: %4 wrong after:\n  %5")
                                   .arg(seed)
                                   .arg(event)
                                   .arg(QString::fromLatin1(
                                       controlStateName(window.simulation().controlState())))
                                   .arg(wrong.join(QStringLiteral(", ")))
                                   .arg(log.join(QStringLiteral("\n  ")))));
        }
    }
};

QTEST_MAIN(TestRandomSession)
#include "tst_random_session.moc"
