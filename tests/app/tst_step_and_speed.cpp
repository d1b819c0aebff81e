// Step and the three speeds, on the offscreen platform: a step draws what a tick draws and does
// nothing while idle or running; every speed keeps its frame interval and draws the same frames.
#include <QAction>
#include <QKeySequence>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app/main_window.h"
#include "app/pixel_sizes.h"
#include "main_window_parts.h"
#include "tools_test_support.h"

using namespace sonicle2;
using namespace sonicle2::testing;

// Tests that stepping and the choice of speed change only when frames are drawn, never what they
// hold. Each comparison sets a window driven by the step item, F8 or the frame timer against one
// advanced by direct calls to tick(), with the same settings. Simulation state, pulse records and
// pictures must then agree. The remaining tests check that Step is inert outside a stopped run and
// that the timer interval follows the chosen speed.
class TestStepAndSpeed : public QObject {
    Q_OBJECT
  public:
    // Runs before the QApplication exists, as QTEST_MAIN arranges, so the windows are drawn with
    // fixed pixel sizes from the start.
    static void initMain() { fixPixelSizes(); }

  private slots:
    void stepsDrawWhatTicksDraw_data();
    void stepsDrawWhatTicksDraw();
    void stepDoesNothingWhileIdleOrRunning_data();
    void stepDoesNothingWhileIdleOrRunning();

    void speedSetsTheFrameInterval_data();
    void speedSetsTheFrameInterval();
    void everySpeedDrawsTheSameFrames_data();
    void everySpeedDrawsTheSameFrames();
};

// The rows cover both states from which a step is allowed, Paused and Ended, with single and
// repeated steps. The F8 row goes through the shortcut instead of the menu item.
void TestStepAndSpeed::stepsDrawWhatTicksDraw_data() {
    QTest::addColumn<bool>("fromEnd");  // else from Paused
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("byKey");  // F8, else the menu item
    QTest::newRow("paused, one step") << false << 1 << false;
    QTest::newRow("paused, 45 steps past an arrival") << false << 45 << false;
    QTest::newRow("paused, F8 three times") << false << 3 << true;
    QTest::newRow("ended, one step") << true << 1 << false;
    QTest::newRow("ended, 30 steps") << true << 30 << false;
}

// N steps leave the simulation, the measurements and all three pictures as N frames of the timer
// leave them on a window started alike, and the frames stay stopped.
void TestStepAndSpeed::stepsDrawWhatTicksDraw() {
    QFETCH(bool, fromEnd);
    QFETCH(int, steps);
    QFETCH(bool, byKey);
    const Settings settings{5, 2, 35, 1};  // receding: arrivals from the first frame on
    MainWindow stepped;
    MainWindow ticked;
    MainWindowParts s(stepped);
    MainWindowParts t(ticked);
    REQUIRE_PARTS(s);
    REQUIRE_PARTS(t);
    auto* stepAction = stepped.findChild<QAction*>(QStringLiteral("stepAction"));
    QVERIFY(stepAction != nullptr);
    QCOMPARE(stepAction->shortcut(), QKeySequence(Qt::Key_F8));

    startRun(s, settings);
    startRun(t, settings);
    const ControlState stopped = fromEnd ? ControlState::Ended : ControlState::Paused;
    // Both windows must reach the stopping point in the same way. Either each runs to its end, or
    // each gets 37 ticks and is then paused, so any later difference comes from the steps.
    if (fromEnd) {
        runWatching(s);
        runWatching(t);
    } else {
        for (int i = 0; i < 37; ++i) {
            stepped.tick();
            ticked.tick();
        }
        s.pauseAction->trigger();
        t.pauseAction->trigger();
    }
    QCOMPARE(stepped.simulation().controlState(), stopped);
    QVERIFY(stepAction->isEnabled());
    if (byKey) {
        // A shortcut is delivered only in the active window, so the key presses must wait until
        // the window has become active.
        stepped.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stepped));
    }
    // Kept to prove that the steps moved the run on. Without it, two windows that both did nothing
    // would pass the comparisons below.
    const double before = stepped.simulation().state().simTime;
    for (int i = 0; i < steps; ++i) {
        if (byKey)
            QTest::keyClick(&stepped, Qt::Key_F8);
        else
            stepAction->trigger();
        // tick() is called on a window that is itself paused or ended and must still advance it;
        // the equal states below depend on that.
        ticked.tick();
    }
    QVERIFY(stepped.simulation().state().simTime > before);
    // A step must not slip into Running, nor turn Ended into Paused: the state is the one from
    // before the steps.
    QCOMPARE(stepped.simulation().controlState(), stopped);
    QVERIFY(!s.frameTimer->isActive());
    // The states are compared for equality with no tolerance, so a step has to do the same
    // arithmetic as a tick, not merely come close.
    QVERIFY(stepped.simulation().state() == ticked.simulation().state());
    QVERIFY(stepped.measurements().records() == ticked.measurements().records());
    QCOMPARE(s.scene->picture(), t.scene->picture());
    QCOMPARE(s.emittedChart->picture(), t.emittedChart->picture());
    QCOMPARE(s.receivedChart->picture(), t.receivedChart->picture());
}

void TestStepAndSpeed::stepDoesNothingWhileIdleOrRunning_data() {
    QTest::addColumn<bool>("running");
    QTest::newRow("idle") << false;
    QTest::newRow("running") << true;
}

// Takes the state, the records and a digest of the frame, tries to step in two ways, and expects
// all of them unchanged.
void TestStepAndSpeed::stepDoesNothingWhileIdleOrRunning() {
    QFETCH(bool, running);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    auto* stepAction = window.findChild<QAction*>(QStringLiteral("stepAction"));
    QVERIFY(stepAction != nullptr);
    if (running) {
        startRun(parts, Settings{5, 2, 35, 1});
        // Twelve ticks give the running case a state and a picture that have moved on from the
        // start.
        for (int i = 0; i < 12; ++i)
            window.tick();
    }
    const ControlState state = window.simulation().controlState();
    QCOMPARE(state, running ? ControlState::Running : ControlState::Idle);
    QVERIFY(!stepAction->isEnabled());
    // Copies, not references: a reference would follow the window and compare equal to itself
    // whatever the step did.
    const SimulationState before = window.simulation().state();
    const std::vector<PulseRecord> records = window.measurements().records();
    const QByteArray frame = frameDigest(parts);

    // Qt ignores a trigger on a disabled action, so this alone would not reach the window's code.
    // The direct call to step() after it tests that the window itself refuses.
    stepAction->trigger();
    window.step();
    QCOMPARE(window.simulation().controlState(), state);
    QVERIFY(window.simulation().state() == before);
    QVERIFY(window.measurements().records() == records);
    QCOMPARE(frameDigest(parts), frame);
    // The attempt must neither stop the timer of a running window nor start that of an idle one.
    QCOMPARE(parts.frameTimer->isActive(), running);
}

// The interval is 20 ms multiplied by the divisor in the action's name: 1/4x gives 20 * 4 = 80 ms
// a frame.
void TestStepAndSpeed::speedSetsTheFrameInterval_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("interval");
    QTest::newRow("1x") << "speed1Action" << 20;
    QTest::newRow("1/2x") << "speed2Action" << 40;
    QTest::newRow("1/4x") << "speed4Action" << 80;
}

// A speed chosen before a run holds through Start, Pause and Resume; one choice at a time.
void TestStepAndSpeed::speedSetsTheFrameInterval() {
    QFETCH(QString, action);
    QFETCH(int, interval);
    MainWindow window;
    MainWindowParts parts(window);
    REQUIRE_PARTS(parts);
    // Full speed is the default, before any item has been chosen.
    QCOMPARE(parts.frameTimer->interval(), 20);
    auto* chosen = window.findChild<QAction*>(action);
    QVERIFY(chosen != nullptr);
    chosen->trigger();
    QCOMPARE(parts.frameTimer->interval(), interval);
    for (const char* name : {"speed1Action", "speed2Action", "speed4Action"}) {
        auto* speed = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(speed != nullptr);
        // Exactly one item may be checked: after choosing speed2Action, the other two must be off.
        QCOMPARE(speed->isChecked(), speed == chosen);
    }
    startRun(parts, Settings{5, 2, 35, 1});
    QVERIFY(parts.frameTimer->isActive());
    QCOMPARE(parts.frameTimer->interval(), interval);
    // Pause stops the timer and Resume starts it again; the restart must keep the chosen interval
    // and not fall back to 20.
    parts.pauseAction->trigger();
    parts.resumeAction->trigger();
    QVERIFY(parts.frameTimer->isActive());
    QCOMPARE(parts.frameTimer->interval(), interval);
}

// Rows that name the same speed twice choose it again halfway, which must change nothing. The
// other two change the interval of a timer that is already running.
void TestStepAndSpeed::everySpeedDrawsTheSameFrames_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");  // chosen halfway
    QTest::addColumn<int>("lastInterval");
    QTest::newRow("1x") << "speed1Action"
                        << "speed1Action" << 20;
    QTest::newRow("1/4x") << "speed4Action"
                          << "speed4Action" << 80;
    QTest::newRow("1x, then 1/4x") << "speed1Action"
                                   << "speed4Action" << 80;
    QTest::newRow("1/2x, then 1x") << "speed2Action"
                                   << "speed1Action" << 20;
}

// The frame timer drives the run at each speed for a number of frames; every frame and every
// pulse recorded is the one a window ticked by hand draws and records.
void TestStepAndSpeed::everySpeedDrawsTheSameFrames() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, lastInterval);
    // An even number, so the change of speed falls after frame 30 with 30 frames left.
    constexpr int kFrames = 60;
    const Settings settings{5, 2, 40, 1};  // receding, 2 time units a pulse: 3 pulses, 3 arrivals

    // The reference window is ticked first and its digests kept, so that expected[i] is the
    // picture after i + 1 ticks.
    MainWindow byHand;
    MainWindowParts h(byHand);
    REQUIRE_PARTS(h);
    startRun(h, settings);
    QList<QByteArray> expected;
    for (int i = 0; i < kFrames; ++i) {
        byHand.tick();
        expected << frameDigest(h);
    }
    // Stops this window's own frame timer. The wait below runs the event loop, which would
    // otherwise draw extra frames here and spoil the final comparison of states.
    h.pauseAction->trigger();

    MainWindow timed;
    MainWindowParts t(timed);
    REQUIRE_PARTS(t);
    auto* firstSpeed = timed.findChild<QAction*>(first);
    auto* secondSpeed = timed.findChild<QAction*>(second);
    QVERIFY(firstSpeed != nullptr && secondSpeed != nullptr);
    firstSpeed->trigger();
    QList<QByteArray> frames;
    // Runs after the window's own tick: looks at the frame drawn, and pauses after the last.
    connect(t.frameTimer, &QTimer::timeout, this, [&] {
        frames << frameDigest(t);
        if (frames.size() == kFrames / 2)
            secondSpeed->trigger();
        if (frames.size() == kFrames)
            timed.pause();
    });
    startRun(t, settings);
    // The slowest row needs 60 * 80 = 4800 ms, and a change from 1x to 1/4x needs 30 * 20 + 30 *
    // 80 = 3000 ms, so the limit leaves ample room on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= kFrames, 60'000);
    QCOMPARE(timed.simulation().controlState(), ControlState::Paused);
    QCOMPARE(t.frameTimer->interval(), lastInterval);
    QCOMPARE(frames.size(), kFrames);
    // Checked one by one so that a failure names the first frame that differs, counted from 0.
    for (int i = 0; i < kFrames; ++i)
        QVERIFY2(frames[i] == expected[i], qPrintable(QStringLiteral("frame %1 differs").arg(i)));
    QVERIFY(timed.simulation().state() == byHand.simulation().state());
    QVERIFY(timed.measurements().records() == byHand.measurements().records());
    // Makes sure that the equal records above are not just two empty lists.
    QVERIFY(recordsOf(timed, PulseRecord::Kind::Received).size() >= 3);
}

// As the Q_OBJECT class is defined in this source file, the .moc include below must bring in its
// generated code.
QTEST_MAIN(TestStepAndSpeed)
#include "tst_step_and_speed.moc"
