// Set-ups in the desktop window: --setup on the command line, Copy set-up and Paste set-up, and
// the lessons. A set-up must leave the window exactly as the same controls set by hand would:
// the same readouts, options, speed and graph, and the same frames once the run goes.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/lesson_panel.h"
#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "app/tools_module.h"
#include "main_window_parts.h"
#include "present/lessons.h"
#include "present/setup_string.h"

using namespace sonicle2;

namespace {

// The set-up that the command line "sonicle2 --setup TEXT" gives the window, or a refusal.
std::optional<RunSetup> fromCommandLine(const QByteArray& text) {
    // QByteArrays give the writable buffers that argv needs, and they must outlive the call
    // because argv points into them.
    QByteArray program("sonicle2"), flag("--setup"), value(text);
    // The closing nullptr mirrors the argv that main receives; the count of 3 passed below leaves
    // it out.
    char* argv[] = {program.data(), flag.data(), value.data(), nullptr};
    std::optional<RunSetup> setup;
    const std::optional<int> status = answerCommandLine(3, argv, CommandLineStage::AfterQt, &setup);
    // A status means the command line was answered with an exit code instead of opening a window,
    // so it counts as a refusal even if setup was filled in.
    return status ? std::nullopt : setup;
}

// Gives null for an unknown name. Callers that trigger the result at once rely on the item being
// there.
QAction* action(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// A graph that was never made and one that is hidden both count as not shown, so two windows agree
// whichever of the two holds.
bool graphShown(const MainWindow& window) {
    return window.frequencyGraph() != nullptr && window.frequencyGraph()->widget()->isVisible();
}

// The controls set by hand, one at a time, as the set-up says.
void setByHand(MainWindow& window, const RunSetup& setup) {
    // Needs a fresh window: nothing here closes an open graph or stops a run. Start comes last
    // because the other controls belong to the time before a run.
    MainWindowParts parts(window);
    // The enum value is used as the index, so optionItems must keep the order of MotionOption.
    parts.optionItems[static_cast<int>(setup.option)]->click();
    parts.sourceSlider->setValue(setup.sourcePosition);
    parts.receiverSlider->setValue(setup.receiverPosition);
    parts.frequencySlider->setValue(setup.frequencyPosition);
    // A divisor other than 4 or 2 falls through to full speed.
    const char* speed = setup.speedDivisor == 4   ? "speed4Action"
                        : setup.speedDivisor == 2 ? "speed2Action"
                                                  : "speed1Action";
    action(window, speed)->trigger();
    if (setup.graphOpen)
        action(window, "frequencyGraphAction")->trigger();
    if (setup.startAtOnce)
        parts.startAction->trigger();
}

// What the user sees of the two windows is the same.
void compareWindows(MainWindow& bySetup, MainWindow& byHand) {
    // A failing QCOMPARE returns from this helper only. The test that called it is marked as
    // failed but goes on to its next line.
    MainWindowParts a(bySetup), b(byHand);
    QCOMPARE(a.sourceReadout->text(), b.sourceReadout->text());
    QCOMPARE(a.receiverReadout->text(), b.receiverReadout->text());
    QCOMPARE(a.frequencyReadout->text(), b.frequencyReadout->text());
    QCOMPARE(a.checkedOption(), b.checkedOption());
    // The interval stands for the chosen speed, and the active flag shows whether frames are
    // running, so a set-up that starts at once is told apart from one that waits.
    QCOMPARE(a.frameTimer->interval(), b.frameTimer->interval());
    QCOMPARE(a.frameTimer->isActive(), b.frameTimer->isActive());
    QCOMPARE(bySetup.simulation().controlState(), byHand.simulation().controlState());
    QCOMPARE(graphShown(bySetup), graphShown(byHand));
    QCOMPARE(a.scene->picture(), b.scene->picture());
    QCOMPARE(a.emittedChart->picture(), b.emittedChart->picture());
    QCOMPARE(a.receivedChart->picture(), b.receivedChart->picture());
}

// Answers the next modal message box with OK, keeping its text.
void answerNextBox(QString* text) {
    // Must be called before the box opens. The zero timer fires in the event loop that the modal
    // box runs, while the code that opened it is still waiting. If another widget or none is
    // active then, nothing is clicked and the text stays as it was. The string must live until the
    // timer has fired.
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            // The click ends the box's loop, which lets the trigger() that opened it return to the
            // test.
            box->button(QMessageBox::Ok)->click();
        }
    });
}

}  // namespace

// Tests that a set-up gives the same window whichever way it arrives: as text on the command line,
// through the clipboard or from a lesson. The first test runs once for each row of its _data slot,
// applying the parsed set-up to one window and working the controls of another. The others check
// refusals, the clipboard round trip and the lesson panel.
class TestSetup : public QObject {
    Q_OBJECT
  public:
    // QTEST_MAIN calls initMain before it creates the QApplication, so the pixel sizes are settled
    // before there is a window to draw.
    static void initMain() { fixPixelSizes(); }

  private slots:
    void aSetupIsTheControlsSetByHand_data();
    void aSetupIsTheControlsSetByHand();
    void aBadSetupOnTheCommandLineIsRefused();
    void copyAndPasteCarryTheSetup();
    void aPastedSetupThatCannotBeReadChangesNothing();
    void aLessonSetsItsSetupAndShowsItsPanel();
};

// Between them the rows cover both slower speeds, an open graph, an immediate start and a whole
// link. The last two leave out v, and the third also leaves out the option, so missing keys must
// be accepted.
void TestSetup::aSetupIsTheControlsSetByHand_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("approaching, slower")
        << QByteArray("v=1&option=approaching&source=0.5&receiver=0.1&frequency=1.25&speed=1/4");
    QTest::newRow("receding, the graph open")
        << QByteArray("v=1&option=receding&source=-0.2&receiver=-0.6&frequency=2.00&graph=1");
    QTest::newRow("started at once") << QByteArray("source=-0.3&receiver=0.2&start=1&speed=1/2");
    QTest::newRow("a link to the page")
        << QByteArray("file:///media/stick/sonicle2.html#option=both&source=0.6&frequency=1.54");
}

void TestSetup::aSetupIsTheControlsSetByHand() {
    QFETCH(QByteArray, text);
    const std::optional<RunSetup> setup = fromCommandLine(text);
    // Ends the test here if the text was refused, since the set-up is dereferenced below.
    QVERIFY(setup.has_value());
    MainWindow bySetup, byHand;
    bySetup.applySetup(*setup);
    setByHand(byHand, *setup);
    compareWindows(bySetup, byHand);
    RunSetup shown = *setup;
    // currentSetup() describes the controls and not the run, so it reports no immediate start even
    // for the row with start=1.
    shown.startAtOnce = false;
    QCOMPARE(bySetup.currentSetup(), shown);

    MainWindowParts a(bySetup), b(byHand);
    // A row with start=1 has already started both windows; the others start here, so both are
    // running before the first tick.
    if (!setup->startAtOnce) {
        a.startAction->trigger();
        b.startAction->trigger();
    }
    for (int frame = 0; frame < 120; ++frame) {
        bySetup.tick();
        byHand.tick();
        // Compares after 1, 31, 61 and 91 ticks; the call after the loop adds the state after all
        // 120.
        if (frame % 30 == 0)
            compareWindows(bySetup, byHand);
    }
    compareWindows(bySetup, byHand);
}

void TestSetup::aBadSetupOnTheCommandLineIsRefused() {
    // A position is a whole number and -0.1 is position -1, so 0.33 would need position 3.3. The
    // second text is refused for its version, as v=1 is read in the rows above.
    QVERIFY(!fromCommandLine("source=0.33").has_value());
    QVERIFY(!fromCommandLine("v=2").has_value());
}

void TestSetup::copyAndPasteCarryTheSetup() {
    const RunSetup setup{.option = MotionOption::Receding,
                         .sourcePosition = 2,
                         .receiverPosition = 4,
                         .frequencyPosition = 33,
                         .speedDivisor = 2,
                         .graphOpen = true};
    MainWindow from;
    from.applySetup(setup);
    action(from, "copySetupAction")->trigger();
    // Copy must write exactly what writeSetup() gives, so the clipboard holds the canonical text
    // and not just an equivalent one.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(writeSetup(setup)));

    // A second, fresh window shares only the clipboard with the first, so whatever it shows came
    // through the text.
    MainWindow to;
    action(to, "pasteSetupAction")->trigger();
    QCOMPARE(to.currentSetup(), setup);

    // A whole link pasted, with blanks around it, works too.
    QGuiApplication::clipboard()->setText(QStringLiteral(" https://example.org/d/#source=-0.1\n"));
    action(to, "pasteSetupAction")->trigger();
    // Pasting replaces the whole set-up. The frequency position 33, the half speed and the open
    // graph of the earlier paste return to their defaults because the link does not name them.
    QCOMPARE(to.currentSetup(), (RunSetup{.sourcePosition = -1}));

    // While a run is in progress the sliders are locked, and so is Paste.
    action(to, "Start1")->trigger();
    QVERIFY(!action(to, "pasteSetupAction")->isEnabled());
    QVERIFY(action(to, "copySetupAction")->isEnabled());
    // The page's item is the page's alone.
    QCOMPARE(action(to, "copyLinkAction"), nullptr);
}

void TestSetup::aPastedSetupThatCannotBeReadChangesNothing() {
    MainWindow window;
    const RunSetup before{.sourcePosition = 3, .frequencyPosition = 25};
    window.applySetup(before);
    // A good key before the bad one is not taken either.
    QGuiApplication::clipboard()->setText(QStringLiteral("source=-0.5&frequency=1.7"));
    QString shown;
    // Queued before the trigger, which does not return until the box has been closed.
    answerNextBox(&shown);
    action(window, "pasteSetupAction")->trigger();
    // 1.7 lies 0.03 from 1.67 and 0.04 from 1.74, so 1.67 is named as the nearest.
    QCOMPARE(shown,
             QStringLiteral("This set-up cannot be used: frequency takes 1.00, 1.03, 1.05, 1.08, "
                            "1.11, 1.14, 1.18, 1.21, 1.25, 1.29, 1.33, 1.38, 1.43, 1.48, 1.54, "
                            "1.60, 1.67, 1.74, 1.82, 1.90 or 2.00, not \"1.7\" (the nearest is "
                            "1.67)."));
    // The source is still at position 3, so the text is read in full before a control is moved.
    QCOMPARE(window.currentSetup(), before);
}

void TestSetup::aLessonSetsItsSetupAndShowsItsPanel() {
    MainWindow window;
    // The same name finds both the lesson and its menu item. The result is dereferenced unchecked,
    // so lesson7Action must exist in the lesson table.
    const Lesson& lesson = *lessonNamed("lesson7Action");
    action(window, "lesson7Action")->trigger();
    QCOMPARE(window.currentSetup(), lesson.setup);
    auto* panel = window.findChild<LessonPanel*>(QStringLiteral("lessonPanel"));
    QVERIFY(panel != nullptr && panel->isVisible());
    // A modal panel would block the main window, and the run could not be started beside it.
    QVERIFY(!panel->isModal());
    QCOMPARE(panel->windowTitle(), QStringLiteral("7 The highest frequency"));
    const QString text = panel->findChild<QLabel*>(QStringLiteral("lessonText"))->text();
    const QLocale locale = QLocale::system();
    // The numbers go through the system locale, as a machine with a decimal comma shows 2,00 for
    // 2.00. The received values are the emitted 2 times 4 and divided by 4: 8 and 0.5.
    const QString expected =
        QString::fromUtf8(lessonQuestion(lesson)) +
        QStringLiteral("\n\nWhat the formula predicts:") +
        QStringLiteral("\nemitted: %1 f0").arg(locale.toString(2.0, 'f', 2)) +
        QStringLiteral("\nreceived while they come closer: %1 f0")
            .arg(locale.toString(8.0, 'f', 2)) +
        QStringLiteral("\nreceived while they move apart: %1 f0").arg(locale.toString(0.5, 'f', 2));
    QCOMPARE(text, expected);

    // The run goes on beside the panel; while it runs, no lesson can be chosen.
    action(window, "Start1")->trigger();
    QVERIFY(!action(window, "lesson1Action")->isEnabled());
    QVERIFY(panel->isVisible());
    panel->findChild<QPushButton*>(QStringLiteral("lessonCloseButton"))->click();
    // The pointer is used again after the click, so the close button may hide the panel but must
    // not delete it on the spot.
    QVERIFY(!panel->isVisible());
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
