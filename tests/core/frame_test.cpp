#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "arithmetic.h"
#include "fakes.h"
#include "wavefronts.h"

namespace sonicle2 {
namespace {

using testing::Harness;

// The wavefronts (centre, radius) a frame drew, read back from its ellipse calls: the first two
// ellipses are the dots.
std::vector<Wavefront> drawnWavefronts(const std::vector<std::string>& calls) {
    std::vector<Wavefront> out;
    int ellipses = 0;
    for (const std::string& c : calls) {
        int x1, y1, x2, y2;
        if (std::sscanf(c.c_str(), "ellipse %d %d %d %d", &x1, &y1, &x2, &y2) != 4)
            continue;
        if (++ellipses <= 2)
            continue;
        out.push_back({(x1 + x2) / 2, (x2 - x1) / 2});
    }
    return out;
}

TEST(Frame, TheFirstFrameOfARunDrawsExactlyThis) {
    Harness h;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);  // S 5, R 595
    h.display.emitted.calls.clear();
    const TickReport report = h.sim.Timer1Timer();
    EXPECT_FALSE(report.stopped());
    EXPECT_EQ(h.display.emitted.calls,
              (std::vector<std::string>{"pen 2", "color 255,0,0", "move 10 2", "line 40 2"}));
    EXPECT_EQ(
        h.display.lastFrame,
        (std::vector<std::string>{
            "height 360", "width 600", "pen 2", "color 0,0,0", "brush 0,0,0", "rect 0 0 600 360",
            "color 255,0,0", "brush 255,0,0", "ellipse 0 175 10 185", "color 0,255,255",
            "brush 0,255,255", "ellipse 590 175 600 185", "color 255,0,0", "clear", "pen 2",
            "ellipse 5 180 5 180",  // pulse 0, radius 0
        }));
    EXPECT_EQ(h.display.scene.calls.back(), "draw 0 0");
    EXPECT_EQ(h.sim.state().simTime, 0.1);
}

TEST(Frame, ExampleBFollowsTheDriftOfSimTime) {
    // Source 5, receiver 0, period 4.0, approaching: S 5, R 595, chartScale 6.
    Harness h;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);
    const int sourceX[] = {5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13};
    std::map<int, int> emittedFrom = {{40, 1},  {81, 2},   {121, 3}, {161, 4},
                                      {200, 5}, {720, 18}, {761, 19}};
    int emitted = 0;
    for (int tick = 0; tick <= 1182; ++tick) {
        ASSERT_TRUE(h.sim.panel().Timer1) << tick;
        const TickReport r = h.sim.Timer1Timer();
        const SimulationState& s = h.sim.state();
        if (tick < 16) {
            EXPECT_EQ(s.sourceX, sourceX[tick]) << tick;
        }
        if (emittedFrom.count(tick)) {
            EXPECT_EQ(s.emittedCount, emittedFrom[tick]) << tick;
            EXPECT_EQ(emitted, emittedFrom[tick] - 1) << "one tick before " << tick;
        }
        emitted = s.emittedCount;
        EXPECT_EQ(r.markerRow, 2 + 24 * s.emittedCount);
        if (tick == 40) {
            EXPECT_EQ(drawnWavefronts(h.display.lastFrame),
                      (std::vector<Wavefront>{{5, 40}, {25, 0}}));
        }
        if (tick == 80) {
            EXPECT_EQ(drawnWavefronts(h.display.lastFrame),
                      (std::vector<Wavefront>{{5, 80}, {25, 39}}));
        }
        if (tick == 81) {
            EXPECT_EQ(drawnWavefronts(h.display.lastFrame),
                      (std::vector<Wavefront>{{5, 81}, {25, 40}, {45, 0}}));
        }
        if (tick == 1181) {
            EXPECT_EQ(s.sourceX, 595);
            EXPECT_FALSE(r.stopped());
        }
        if (tick == 1182) {
            EXPECT_EQ(s.sourceX, 596);
            EXPECT_TRUE(r.stoppedBySource);
            EXPECT_FALSE(r.stoppedByReceiver);
            EXPECT_EQ(r.markerRow, 698);
            EXPECT_EQ(s.emittedCount, 29);
            EXPECT_EQ(h.display.scene.calls.back(), "draw 0 0");  // drawn in full all the same
            // Pulses 0 to 29, less the old ones that wholly contain the scene; the newest left
            // from x = 5 + 5 * 4 * 29.
            const auto drawn = drawnWavefronts(h.display.lastFrame);
            EXPECT_EQ(drawn.back().centerX, 585);
        }
    }
    EXPECT_FALSE(h.sim.panel().Timer1);
    EXPECT_EQ(h.sim.panel().state(), ControlState::Ended);
}

TEST(Frame, BothMoversLeavingInOneFrameStopTheRunTwiceToTheSameEffect) {
    // Example E: 6 and -6, period 3.0, approaching and receding: S 5, R 595, chartScale 7.
    Harness h;
    ASSERT_EQ(h.start(6, -6, 30, mmApproachingAndReceding), StartOutcome::Started);
    int last = 0;
    h.runToEnd(last);
    EXPECT_EQ(last, 985);
    EXPECT_EQ(h.sim.state().sourceX, 596);
    EXPECT_EQ(h.sim.state().receiverX, 4);
    EXPECT_EQ(h.sim.panel().state(), ControlState::Ended);
}

TEST(Frame, PauseAndResumeSkipAndRepeatNoFrame) {
    Harness a, b;
    ASSERT_EQ(a.start(5, -3, 25, 2), StartOutcome::Started);
    ASSERT_EQ(b.start(5, -3, 25, 2), StartOutcome::Started);
    for (int i = 0; i < 300; ++i)
        a.sim.Timer1Timer(), b.sim.Timer1Timer();
    b.sim.Pauza1Click();
    EXPECT_EQ(b.sim.panel().state(), ControlState::Paused);
    b.sim.Pauza1Click();
    b.sim.Kontynuacja1Click();
    b.sim.Kontynuacja1Click();
    EXPECT_EQ(b.sim.panel().state(), ControlState::Running);
    int lastA = 0, lastB = 0;
    EXPECT_EQ(a.runToEnd(lastA, 300), b.runToEnd(lastB, 300));
    EXPECT_EQ(lastA, lastB);
    EXPECT_EQ(a.sim.state(), b.sim.state());
}

TEST(Frame, EachResumeAfterATrackEndAddsOneFrame) {
    Harness h;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);
    int last = 0;
    h.runToEnd(last);
    ASSERT_EQ(last, 1182);
    for (int k = 1; k <= 3; ++k) {
        h.sim.Kontynuacja1Click();
        EXPECT_EQ(h.sim.panel().state(), ControlState::RunningAfterEnd);
        const TickReport r = h.sim.Timer1Timer();
        EXPECT_TRUE(r.stoppedBySource);
        EXPECT_EQ(h.sim.panel().state(), ControlState::Ended);
        EXPECT_GT(h.sim.state().sourceX, 595) << k;
    }
}

TEST(Frame, NewVelocitiesWhileEndedRedrawTheSceneAsIfTheyHadAlwaysHeld) {
    Harness h;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);
    int last = 0;
    h.runToEnd(last);
    h.sim.suwakv1Change(1);
    h.sim.Kontynuacja1Click();
    const double t = h.sim.state().simTime;
    const TickReport r = h.sim.Timer1Timer();
    EXPECT_FALSE(r.stoppedBySource);
    EXPECT_EQ(h.sim.state().sourceX, 5 + Round(static_cast<ext>(t) * 1.0));
    EXPECT_EQ(h.sim.panel().state(), ControlState::RunningAfterEnd);
}

TEST(Frame, LeftOutWavefrontsAreOnlyThoseThatCannotTouchTheScene) {
    // Against the full list of pulses at many moments of a long resumed session: every circle
    // the frame leaves out must lie wholly outside the scene or wholly contain it.
    Harness h;
    ASSERT_EQ(h.start(6, 0, 40, mmApproaching), StartOutcome::Started);
    SimulationState s = h.sim.state();
    for (const double t : {0.0, 50.0, 99.9, 400.0, 2500.0, 30000.0}) {
        for (const double v : {6.0, -6.0, 0.0, 3.0}) {
            s.simTime = t;
            s.sourceVelocity = v;
            s.emittedCount = Trunc(static_cast<ext>(t) / s.pulsePeriod);
            const PulseRange range = visiblePulses(s);
            for (std::int64_t i = 1; i <= s.emittedCount; ++i) {
                const bool inRange = i >= range.first && i <= range.last;
                if (!inRange) {
                    EXPECT_FALSE(touchesScene(wavefrontOf(s, i))) << t << " " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sonicle2
