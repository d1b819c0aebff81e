// Keyboard and screen readers: the names and descriptions that the three windows give their
// controls, read back as assistive technology reads them, and the main window driven from the
// keyboard alone.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>
#include <set>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "app_settings.h"
#include "help_widgets.h"
#include "screen_density.h"

using namespace sonicle2;

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(which) : QString();
}

QString nameOf(QWidget* widget) {
    return accessibleText(widget, QAccessible::Name);
}

QString where(QWidget* widget) {
    return QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                         QString::fromLatin1(widget->metaObject()->className()));
}

// Every widget given must have a name and a description that a screen reader can read.
void expectNamedAndDescribed(const QList<QWidget*>& widgets) {
    QVERIFY(!widgets.isEmpty());
    for (QWidget* widget : widgets) {
        QVERIFY2(!nameOf(widget).isEmpty(), qPrintable(where(widget) + " has no name"));
        QVERIFY2(!accessibleText(widget, QAccessible::Description).isEmpty(),
                 qPrintable(where(widget) + " has no description"));
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void mainWindowNamesEveryControl();
    void readoutNamesCarryTheirValues();
    void tabVisitsTheCheckedOptionThenTheSliders_data();
    void tabVisitsTheCheckedOptionThenTheSliders();
    void tabFollowsTheOptionThatTheQuestionSwitches();
    void menuCommandsAnswerTheirAccessLetters();
    void helpWindowsNameEveryControl();
};

void TestAccessibility::mainWindowNamesEveryControl() {
    TForm1 w;
    const std::pair<QWidget*, const char*> names[] = {
        {w.suwakv1, "Source velocity"},
        {w.suwakv2, "Receiver velocity"},
        {w.suwakf, "Frequency"},
        {w.Opcje1, "Motion option"},
        {w.Opcje1Items->button(0), "Approaching"},
        {w.Opcje1Items->button(1), "Receding"},
        {w.Opcje1Items->button(2), "Approaching and receding"},
        {w.wykres1, "Scene"},
        {w.wykres2, "Emitted pulses chart"},
        {w.wykres3, "Received pulses chart"},
        {w.Shape1, "Source colour key"},
        {w.Shape2, "Receiver colour key"},
    };
    for (const auto& [widget, name] : names)
        QCOMPARE(nameOf(widget), QString::fromUtf8(name));

    QList<QWidget*> controls = w.centralWidget()->findChildren<QWidget*>();
    controls << w.menuBar();
    expectNamedAndDescribed(controls);
}

void TestAccessibility::readoutNamesCarryTheirValues() {
    TForm1 w;
    QCOMPARE(nameOf(w.Label2), "Source velocity: " + w.Label2->text());
    QCOMPARE(nameOf(w.Label9), "Frequency: " + w.Label9->text());
    const std::pair<QScrollBar*, QLabel*> readouts[] = {
        {w.suwakv1, w.Label2}, {w.suwakv2, w.Label4}, {w.suwakf, w.Label9}};
    for (const auto& [slider, readout] : readouts) {
        const QString before = readout->text();
        QTest::keyClick(slider, Qt::Key_Right);
        QVERIFY(readout->text() != before);
        QVERIFY2(nameOf(readout).endsWith(": " + readout->text()), qPrintable(nameOf(readout)));
    }
}

void TestAccessibility::tabVisitsTheCheckedOptionThenTheSliders_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("approaching") << 0;
    QTest::newRow("receding") << 1;
    QTest::newRow("approaching and receding") << 2;
}

// The window opens with the focus on the checked option item (the last one); Up moves the choice
// within the group, and Tab then goes from the chosen item through the three sliders and back,
// Shift+Tab the other way. Each slider reached takes the arrow keys, Right raising it by 1.
void TestAccessibility::tabVisitsTheCheckedOptionThenTheSliders() {
    QFETCH(int, item);
    TForm1 w;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.Opcje1Items->button(2));
    for (int i = 2; i > item; --i)
        pressKey(Qt::Key_Up);
    QAbstractButton* chosen = w.Opcje1Items->button(item);
    QCOMPARE(w.Opcje1Items->checkedId(), item);
    QCOMPARE(QApplication::focusWidget(), chosen);

    const QList<QWidget*> chain = {chosen, w.suwakv1, w.suwakv2, w.suwakf};
    for (int i = 1; i <= chain.size(); ++i) {
        pressKey(Qt::Key_Tab);
        QWidget* expected = chain[i % chain.size()];
        QVERIFY2(QApplication::focusWidget() == expected,
                 qPrintable("Tab " + QString::number(i) + " reached " +
                            where(QApplication::focusWidget()) + ", not " + where(expected)));
        if (auto* slider = qobject_cast<QScrollBar*>(expected)) {
            const int value = slider->value();
            pressKey(Qt::Key_Right);
            QCOMPARE(slider->value(), value + 1);
        }
    }
    for (int i = 1; i <= chain.size(); ++i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* expected = chain[(chain.size() - i) % chain.size()];
        QVERIFY2(QApplication::focusWidget() == expected,
                 qPrintable("Shift+Tab " + QString::number(i) + " reached " +
                            where(QApplication::focusWidget()) + ", not " + where(expected)));
    }
    QCOMPARE(w.Opcje1Items->checkedId(), item);
}

// Yes to the opposite-signs question switches the option to the last item; the group's Tab stop
// moves with the check rather than staying on the item chosen before.
void TestAccessibility::tabFollowsTheOptionThatTheQuestionSwitches() {
    TForm1 w;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Up);
    QCOMPARE(w.Opcje1Items->checkedId(), 0);
    w.suwakv1->setValue(5);
    w.suwakv2->setValue(-2);
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(w.Opcje1Items->checkedId(), 2);
    for (int i = 0; i < 5000 && w.Timer1->isActive(); ++i)
        w.Timer1Timer();
    QVERIFY(w.Opcje1->isEnabled());

    // After the question box and the run, the offscreen platform gives the window its activation
    // back only when asked; the focus then goes to the group's Tab stop.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.Opcje1Items->button(2));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.suwakf);
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Opcje1Items->button(2));
}

// Each command has its own access letter; Alt with it runs a command of the bar, and Alt+H then
// C opens the Contents window.
void TestAccessibility::menuCommandsAnswerTheirAccessLetters() {
    TForm1 w;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const QList<QAction*>& level : {w.menuBar()->actions(), w.Pomoc1->actions()}) {
        std::set<QString> letters;
        for (QAction* action : level) {
            const QString letter = QKeySequence::mnemonic(action->text()).toString();
            QVERIFY2(!letter.isEmpty(), qPrintable(action->text() + " has no access letter"));
            QVERIFY2(letters.insert(letter).second, qPrintable(letter + " is taken twice"));
        }
    }

    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QVERIFY(w.Timer1->isActive());
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    QVERIFY(!w.Timer1->isActive());
    QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
    QVERIFY(w.Timer1->isActive());

    QString shown;
    QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(w.Pomoc1->isVisible());
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    QTest::keyClick(w.Pomoc1, Qt::Key_C);
    QCOMPARE(shown, QStringLiteral("sonicle2::Tform3"));
}

void TestAccessibility::helpWindowsNameEveryControl() {
    Tform2 about(nullptr);
    QCOMPARE(nameOf(about.Memo1), QStringLiteral("Terms of use"));
    QCOMPARE(nameOf(about.Image1), QStringLiteral("Picture strip"));
    expectNamedAndDescribed(about.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));

    Tform3 contents(nullptr);
    QCOMPARE(nameOf(contents.RichEdit1), QStringLiteral("Contents"));
    QCOMPARE(nameOf(contents.Image1), QStringLiteral("Picture strip"));
    QCOMPARE(nameOf(contents.Label2), "Home page: " + QString::fromUtf8(kDisplayedAddress));
    expectNamedAndDescribed(contents.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
