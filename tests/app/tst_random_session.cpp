// Random sessions over the real main window: menu commands, slider keys, option clicks, message
// boxes answered and Help windows closed by the test, ticks. After every event the widgets
// must show exactly one row of the state table, the one the simulation is in.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>
#include <random>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "screen_density.h"

using namespace sonicle2;

class TestRandomSession : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private:
    // Closes whatever modal window is open by the time the event loop comes round: a message
    // box with the given answer, a Help window with OK.
    static void closeNextModal(bool yes, int afterMs) {
        QTimer::singleShot(afterMs, [yes] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* b = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
                if (!b)
                    b = box->button(QMessageBox::Ok);
                b->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
    }

    static QString shownState(TForm1& w) {
        const ControlPanel& p = w.simulation().panel();
        QStringList wrong;
        const auto same = [&](const char* name, bool shown, bool model) {
            if (shown != model)
                wrong << name;
        };
        same("Start", w.Start1->isEnabled(), p.Start1);
        same("Pause", w.Pauza1->isEnabled(), p.Pauza1);
        same("Resume", w.Kontynuacja1->isEnabled(), p.Kontynuacja1);
        same("Exit", w.Koniec1->isEnabled(), true);
        same("Help", w.Pomoc1->isEnabled(), true);
        same("options", w.Opcje1->isEnabled(), p.Opcje1);
        same("source slider", w.suwakv1->isEnabled(), p.suwakv1);
        same("receiver slider", w.suwakv2->isEnabled(), p.suwakv2);
        same("frequency slider", w.suwakf->isEnabled(), p.suwakf);
        same("timer", w.Timer1->isActive(), p.Timer1);
        same("option item", w.Opcje1Items->checkedId() == p.itemIndex, true);
        same("source readout", w.Label2->text().toStdString() == p.Label2, true);
        same("receiver readout", w.Label4->text().toStdString() == p.Label4, true);
        same("frequency readout", w.Label9->text().toStdString() == p.Label9, true);
        same("a row of the table", p.state() != ControlState::None, true);
        return wrong.join(", ");
    }

  private slots:
    void widgetsFollowTheStateTable_data() {
        QTest::addColumn<unsigned>("seed");
        for (const unsigned seed : {3u, 17u, 2026u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void widgetsFollowTheStateTable() {
        QFETCH(unsigned, seed);
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        TForm1 w;
        QScrollBar* sliders[] = {w.suwakv1, w.suwakv2, w.suwakf};
        QStringList log;
        for (int event = 0; event < 400; ++event) {
            const int roll = pick(0, 99);
            if (roll < 25) {
                QScrollBar* s = sliders[pick(0, 2)];
                const int steps = pick(1, 6);
                const Qt::Key key = pick(0, 1) ? Qt::Key_Right : Qt::Key_Left;
                for (int i = 0; i < steps; ++i)
                    QTest::keyClick(s, key);
                log << QString("%1 %2 x%3")
                           .arg(s->objectName())
                           .arg(key == Qt::Key_Right ? "right" : "left")
                           .arg(steps);
            } else if (roll < 35) {
                const int item = pick(0, 2);
                QTest::mouseClick(w.Opcje1Items->button(item), Qt::LeftButton);
                log << QString("option %1").arg(item);
            } else if (roll < 50) {
                const bool yes = pick(0, 3) != 0;
                closeNextModal(yes, 0);
                w.Start1->trigger();
                log << QString("Start (%1)").arg(yes ? "yes" : "no");
            } else if (roll < 58) {
                w.Pauza1->trigger();
                log << "Pause";
            } else if (roll < 68) {
                w.Kontynuacja1->trigger();
                log << "Resume";
            } else if (roll < 93) {
                const int ticks = pick(1, pick(0, 4) == 0 ? 800 : 60);
                for (int i = 0; i < ticks && w.Timer1->isActive(); ++i)
                    w.Timer1Timer();
                log << QString("%1 ticks").arg(ticks);
            } else {
                // A Help window for a few real timer intervals: the run goes on behind it.
                closeNextModal(true, pick(0, 60));
                (pick(0, 1) ? w.Opisprogramu1 : w.Oprogramie1)->trigger();
                log << "Help";
            }
            QCoreApplication::processEvents();  // a pending closer finds nothing to close
            const QString wrong = shownState(w);
            if (!wrong.isEmpty())
                QFAIL(qPrintable(QString("seed %1, event %2: %3 wrong after:\n  %4")
                                     .arg(seed)
                                     .arg(event)
                                     .arg(wrong)
                                     .arg(log.join("\n  "))));
        }
    }
};

QTEST_MAIN(TestRandomSession)
#include "tst_random_session.moc"
