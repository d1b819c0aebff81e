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

#include "app/about_dialog.h"
#include "app/contents_dialog.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "app_settings.h"
#include "main_window_parts.h"

using namespace sonicle2;

namespace {

// A widget without an accessible interface yields an empty string, so callers see it as a missing
// name or description and fail instead of crashing.
QString accessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(which) : QString();
}

QString nameOf(QWidget* widget) {
    return accessibleText(widget, QAccessible::Name);
}

// Describes a widget for failure messages. Null is accepted because the focus widget passed in may
// not exist.
QString where(QWidget* widget) {
    if (widget == nullptr)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                         QString::fromLatin1(widget->metaObject()->className()));
}

// Every widget given must have a name and a description that a screen reader can read.
void expectNamedAndDescribed(const QList<QWidget*>& widgets) {
    // An empty list would pass the loop without checking anything. A failed QVERIFY in this helper
    // is recorded but returns only from the helper, so the calling test carries on.
    QVERIFY(!widgets.isEmpty());
    for (QWidget* widget : widgets) {
        QVERIFY2(!nameOf(widget).isEmpty(), qPrintable(where(widget) + " has no name"));
        QVERIFY2(!accessibleText(widget, QAccessible::Description).isEmpty(),
                 qPrintable(where(widget) + " has no description"));
    }
}

// The focus widget is looked up afresh for each press, so a series of calls follows the focus as
// it moves. With no focus the failure is recorded and no key is sent, but the caller still
// continues.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
}

template <typename T>
T* partOf(QWidget& window, const char* objectName) {
    return window.findChild<T*>(QString::fromLatin1(objectName));
}

}  // namespace

// Each test function builds its own windows, so slider values, the chosen option and the focus
// never carry over from one test to the next.
class TestAccessibility : public QObject {
    Q_OBJECT

  public:
    // Runs before QTEST_MAIN creates the application object, so the sizes are fixed before any
    // window is built.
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
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    const std::pair<QWidget*, const char*> names[] = {
        {parts.sourceSlider, "Source velocity"},
        {parts.receiverSlider, "Receiver velocity"},
        {parts.frequencySlider, "Frequency"},
        {parts.optionGroup, "Motion option"},
        {parts.optionItems[0], "Approaching"},
        {parts.optionItems[1], "Receding"},
        {parts.optionItems[2], "Approaching and receding"},
        {parts.scene, "Scene"},
        {parts.emittedChart, "Emitted pulses chart"},
        {parts.receivedChart, "Received pulses chart"},
        {parts.sourceKey, "Source colour key"},
        {parts.receiverKey, "Receiver colour key"},
    };
    for (const auto& [widget, name] : names)
        QCOMPARE(nameOf(widget), QString::fromUtf8(name));

    // The search is recursive, so a control added anywhere inside the central widget fails here
    // until it has a name and a description. The menu bar lies outside the central widget and is
    // added by hand.
    QList<QWidget*> controls = window.centralWidget()->findChildren<QWidget*>();
    controls << window.menuBar();
    expectNamedAndDescribed(controls);
}

void TestAccessibility::readoutNamesCarryTheirValues() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QCOMPARE(nameOf(parts.sourceReadout), "Source velocity: " + parts.sourceReadout->text());
    QCOMPARE(nameOf(parts.frequencyReadout), "Frequency: " + parts.frequencyReadout->text());
    const std::pair<QScrollBar*, QLabel*> readouts[] = {
        {parts.sourceSlider, parts.sourceReadout},
        {parts.receiverSlider, parts.receiverReadout},
        {parts.frequencySlider, parts.frequencyReadout}};
    for (const auto& [slider, readout] : readouts) {
        const QString before = readout->text();
        // The key goes straight to the slider, so neither focus nor an active window is needed.
        // The readout's text must change first, or the check on its name would pass with a stale
        // value.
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
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), parts.optionItems[2]);
    // One Up per step from the last item: item 0 takes two presses, item 1 takes one and item 2
    // none.
    for (int i = 2; i > item; --i)
        pressKey(Qt::Key_Up);
    QAbstractButton* chosen = parts.optionItems[static_cast<std::size_t>(item)];
    QCOMPARE(parts.checkedOption(), item);
    QCOMPARE(QApplication::focusWidget(), chosen);

    const QList<QWidget*> chain = {chosen, parts.sourceSlider, parts.receiverSlider,
                                   parts.frequencySlider};
    // The chain has four stops and the focus starts on stop 0. Tabs 1 to 3 reach the sliders, and
    // Tab 4 gives 4 % 4 = 0, back at the chosen item, which is where the backward loop must start.
    for (int i = 1; i <= chain.size(); ++i) {
        pressKey(Qt::Key_Tab);
        QWidget* expected = chain[i % chain.size()];
        QVERIFY2(QApplication::focusWidget() == expected,
                 qPrintable("Tab " + QString::number(i) + " reached " +
                            where(QApplication::focusWidget()) + ", not " + where(expected)));
        // The cast is null for the option item, so no arrow key is sent there; it could move the
        // choice that the test checks at the end.
        if (auto* slider = qobject_cast<QScrollBar*>(expected)) {
            const int value = slider->value();
            pressKey(Qt::Key_Right);
            QCOMPARE(slider->value(), value + 1);
        }
    }
    for (int i = 1; i <= chain.size(); ++i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        // Backwards from stop 0: the first press gives (4 - 1) % 4 = 3, the frequency slider, and
        // the fourth gives 0, the chosen item again.
        QWidget* expected = chain[(chain.size() - i) % chain.size()];
        QVERIFY2(QApplication::focusWidget() == expected,
                 qPrintable("Shift+Tab " + QString::number(i) + " reached " +
                            where(QApplication::focusWidget()) + ", not " + where(expected)));
    }
    QCOMPARE(parts.checkedOption(), item);
}

// Yes to the opposite-signs question switches the option to the last item; the group's Tab stop
// moves with the check rather than staying on the item chosen before.
void TestAccessibility::tabFollowsTheOptionThatTheQuestionSwitches() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Up);
    QCOMPARE(parts.checkedOption(), 0);
    // Velocities of opposite signs, 5 and -2, with an option other than the last are what make
    // Start ask the question.
    parts.sourceSlider->setValue(5);
    parts.receiverSlider->setValue(-2);
    // Queued before Start because the question box is modal and holds up the key press until it is
    // answered; the timer fires inside the box's own event loop. If no box appears nothing is
    // clicked, and the option check below fails.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(parts.checkedOption(), 2);
    // The option group is disabled while a run is under way, and a disabled group cannot take the
    // focus, so the run must end before the Tab order is tried.
    parts.runToEnd();
    QVERIFY(parts.optionGroup->isEnabled());

    // After the question box and the run, the offscreen platform gives the window its activation
    // back only when asked; the focus then goes to the group's Tab stop.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), parts.optionItems[2]);
    // Leaving the group and coming back shows where its Tab stop really is: a stop left on item 0
    // would take the focus on the return.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), parts.frequencySlider);
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), parts.optionItems[2]);
}

// Each command has its own access letter; Alt with it runs a command of the bar, and Alt+H then
// C opens the Contents window.
void TestAccessibility::menuCommandsAnswerTheirAccessLetters() {
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Letters need to be unique only within one level, so the set starts empty for the bar and
    // again for the Help menu.
    for (const QList<QAction*>& level : {window.menuBar()->actions(), parts.helpMenu->actions()}) {
        std::set<QString> letters;
        for (QAction* action : level) {
            // mnemonic() gives the Alt shortcut for the letter marked with an ampersand, or an
            // empty sequence when none is marked.
            const QString letter = QKeySequence::mnemonic(action->text()).toString();
            QVERIFY2(!letter.isEmpty(), qPrintable(action->text() + " has no access letter"));
            QVERIFY2(letters.insert(letter).second, qPrintable(letter + " is taken twice"));
        }
    }

    // The frame timer is the witness for all three commands. Their order matters, since Pause
    // needs a running simulation and Resume a paused one.
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(parts.frameTimer->isActive());
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QVERIFY(!parts.frameTimer->isActive());
    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    QVERIFY(parts.frameTimer->isActive());

    QString shown;
    QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
    // The next letter is sent to the menu itself, so the menu has to be open first.
    QTRY_VERIFY(parts.helpMenu->isVisible());
    // Queued before the key because the Contents window is modal: the callback notes its class and
    // closes it, which lets the key press return. Without a modal window `shown` stays empty and
    // the comparison fails.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    QTest::keyClick(parts.helpMenu, Qt::Key_C);
    QCOMPARE(shown, QString::fromLatin1(ContentsDialog::staticMetaObject.className()));
}

void TestAccessibility::helpWindowsNameEveryControl() {
    AboutDialog about(nullptr);
    QWidget* terms = partOf<QPlainTextEdit>(about, "Memo1");
    QWidget* aboutStrip = partOf<QLabel>(about, "Image1");
    QVERIFY(terms != nullptr && aboutStrip != nullptr);
    QCOMPARE(nameOf(terms), QStringLiteral("Terms of use"));
    QCOMPARE(nameOf(aboutStrip), QStringLiteral("Picture strip"));
    // Only direct children are held to the rule. A text box's viewport and scroll bars are nested
    // deeper, belong to Qt and are left out.
    expectNamedAndDescribed(about.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));

    ContentsDialog contents(nullptr);
    QWidget* helpText = partOf<QTextEdit>(contents, "RichEdit1");
    QWidget* contentsStrip = partOf<QLabel>(contents, "Image1");
    QWidget* address = partOf<QLabel>(contents, "Label2");
    QVERIFY(helpText != nullptr && contentsStrip != nullptr && address != nullptr);
    QCOMPARE(nameOf(helpText), QStringLiteral("Contents"));
    QCOMPARE(nameOf(contentsStrip), QStringLiteral("Picture strip"));
    QCOMPARE(nameOf(address), "Home page: " + QString::fromUtf8(kDisplayedAddress));
    expectNamedAndDescribed(contents.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
