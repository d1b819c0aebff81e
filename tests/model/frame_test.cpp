// The frames of a run: the first frame exactly, the drift of simTime, the frames that end a run,
// Pause and Resume, and the frames after an end.
#include "model/frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "frame_test_support.h"
#include "model/geometry.h"
#include "model/pulse_charts.h"
#include "model/simulation.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::kApproaching;
using testing::kBoth;
using testing::ringOf;
using testing::runToEnd;
using testing::startWith;

// The wavefronts a scene shows, read back from its rings: the shapes after the background and
// the two dots.
std::vector<Wavefront> wavefrontsIn(const Scene& scene) {
    // A scene with fewer than three shapes yields an empty list, because the loop starts past the
    // background and the dots.
    std::vector<Wavefront> out;
    for (std::size_t i = 3; i < scene.shapes.size(); ++i) {
        const Box b = scene.shapes[i].box;
        // The box of a ring is centre ± radius, so half the sum of its sides gives the centre and
        // half their difference the radius: x from -35 to 45 gives centre 5, radius 40.
        const Wavefront w{(b.x1 + b.x2) / 2, (b.x2 - b.x1) / 2};
        // Building the ring again from the two numbers also checks what they leave out: the rows,
        // the colour and the pen.
        EXPECT_EQ(scene.shapes[i], ringOf(w)) << "shape " << i;
        out.push_back(w);
    }
    return out;
}

TEST(Frame, TheFirstFrameOfARunIsExactlyThis) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);  // S 5, R 595
    // The first tick draws time 0 and only then moves the clock on, so the frame shows 0.0 while
    // simTime is 0.1 afterwards.
    const TickResult r = sim.tick();
    EXPECT_FALSE(r.end.any());
    EXPECT_EQ(r.frameTime, 0.0);
    EXPECT_EQ(r.emittedMarkRow, 2);
    EXPECT_TRUE(r.arrivals.empty());
    // The mark is three rows high around its row: row 2 gives rows 1 to 3.
    EXPECT_EQ(chartMark(r.emittedMarkRow, kEmittedMarkColour), filledBox({10, 1, 40, 3}, kRed));
    EXPECT_EQ(r.scene.shapes,
              (std::vector<Shape>{
                  filledBox({0, 0, 600, 360}, kBlack), disc({0, 175, 10, 185}, kRed, 2),
                  disc({590, 175, 600, 185}, kAqua, 2),
                  ring({5, 180, 5, 180}, kRed, 2),  // pulse 0, radius 0
              }));
    EXPECT_EQ(sim.state().simTime, 0.1);
}

TEST(Frame, SourceFiveApproachingFollowsTheDriftOfSimTime) {
    // Source 5, receiver 0, period 4.0, approaching: S 5, R 595, chartScale 6.
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);
    // Each position is 5 plus the rounded product of velocity and time. At tick 1 the double 0.1
    // lies just above a tenth, so the product in ext lies just above 0.5 and rounds up, giving 6;
    // in double it would be 0.5 exactly and go to the even 0. At tick 5 the product is exactly 2.5
    // and goes to 2, giving 7.
    const int sourceX[] = {5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13};
    // Maps a tick to the count first seen in it. With period 4.0 and steps of 0.1 the changes
    // would fall on multiples of 40, but the sum of eighty steps stays just below 8.0, so pulse 2
    // waits for tick 81, while tick 200 is on time again.
    std::map<int, int> emittedFrom = {{40, 1},  {81, 2},   {121, 3}, {161, 4},
                                      {200, 5}, {720, 18}, {761, 19}};
    int emitted = 0;
    double simTime = 0;
    // Tick 1182 is the first at which the source is past 595: 5 * 118.2 = 591, and 5 + 591 = 596.
    for (int tick = 0; tick <= 1182; ++tick) {
        ASSERT_TRUE(isTicking(sim.controlState())) << tick;
        const TickResult r = sim.tick();
        const SimulationState& s = sim.state();
        // simTime still holds what the previous tick left behind, which is the time this frame
        // must show.
        EXPECT_EQ(r.frameTime, simTime) << tick;
        simTime = s.simTime;
        if (tick < 16) {
            EXPECT_EQ(s.sourceX, sourceX[tick]) << tick;
        }
        // Both sides of the change are checked: the new count now, and the old one in emitted,
        // which is updated only below. Asking count first keeps the map lookup from inserting
        // ticks that are not listed.
        if (emittedFrom.count(tick)) {
            EXPECT_EQ(s.emittedCount, emittedFrom[tick]) << tick;
            EXPECT_EQ(emitted, emittedFrom[tick] - 1) << "one tick before " << tick;
        }
        emitted = s.emittedCount;
        // Marks are 24 rows apart from row 2 on, so 29 pulses give 2 + 24 * 29 = 698.
        EXPECT_EQ(r.emittedMarkRow, 2 + 24 * s.emittedCount) << tick;
        // Pulse 0 has spread 10 * 4.0 = 40 from x = 5, and pulse 1 has just left from 5 + 5 * 4 =
        // 25 with radius 0.
        if (tick == 40) {
            EXPECT_EQ(wavefrontsIn(r.scene), (std::vector<Wavefront>{{5, 40}, {25, 0}}));
        }
        // Drift shows here: pulse 1 has radius 39 rather than 40, and pulse 2 is not out before
        // the next tick.
        if (tick == 80) {
            EXPECT_EQ(wavefrontsIn(r.scene), (std::vector<Wavefront>{{5, 80}, {25, 39}}));
        }
        if (tick == 81) {
            EXPECT_EQ(wavefrontsIn(r.scene), (std::vector<Wavefront>{{5, 81}, {25, 40}, {45, 0}}));
        }
        if (tick == 1181) {
            EXPECT_EQ(s.sourceX, 595);
            EXPECT_FALSE(r.end.any());
        }
        if (tick == 1182) {
            EXPECT_EQ(s.sourceX, 596);
            EXPECT_EQ(r.end, (RunEnd{true, false, false}));
            EXPECT_EQ(r.emittedMarkRow, 698);
            EXPECT_EQ(s.emittedCount, 29);
            // The frame that ended the run is composed in full all the same: pulses 0 to 29,
            // less the old ones that wholly contain the scene; the newest left from
            // x = 5 + 5 * 4 * 29.
            ASSERT_GE(r.scene.shapes.size(), 4u);
            EXPECT_EQ(r.scene.shapes[1], disc({591, 175, 601, 185}, kRed, 2));
            EXPECT_EQ(wavefrontsIn(r.scene).back().centerX, 585);
        }
    }
    EXPECT_FALSE(isTicking(sim.controlState()));
    EXPECT_EQ(sim.controlState(), ControlState::Ended);
}

TEST(Frame, BothMoversLeavingInOneFrameEndTheRunOnce) {
    // Source 6 and receiver -6, period 3.0, approaching and receding: S 5, R 595, chartScale 7.
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 6, -6, 30, kBoth).started);
    ASSERT_EQ(sim.state().chartScale, 7);
    // These are ticks 0 to 982; the loop below goes on with the same numbering.
    for (int tick = 0; tick < 983; ++tick)
        ASSERT_FALSE(sim.tick().end.any()) << tick;
    // The products 6 * 98.3 = 589.8 and 6 * 98.4 = 590.4 both round to 590, which puts the movers
    // exactly on the ends of the track, and that is still on it.
    for (int tick = 983; tick <= 984; ++tick) {
        EXPECT_FALSE(sim.tick().end.any());
        EXPECT_EQ(sim.state().sourceX, 595) << tick;
        EXPECT_EQ(sim.state().receiverX, 5) << tick;
    }
    // At tick 985 the product is 591, so both are one pixel past their ends in the same frame and
    // both flags are set.
    const testing::RunRecord run = runToEnd(sim, 985);
    EXPECT_EQ(run.lastTick, 985);
    EXPECT_EQ(run.last.end, (RunEnd{true, true, false}));
    EXPECT_EQ(sim.state().sourceX, 596);
    EXPECT_EQ(sim.state().receiverX, 4);
    EXPECT_EQ(sim.controlState(), ControlState::Ended);
}

TEST(Frame, PauseAndResumeSkipAndRepeatNoFrame) {
    Simulation a, b;
    ASSERT_TRUE(startWith(a, 5, -3, 25, kBoth).started);
    ASSERT_TRUE(startWith(b, 5, -3, 25, kBoth).started);
    for (int i = 0; i < 300; ++i)
        a.tick(), b.tick();
    b.pause();
    EXPECT_EQ(b.controlState(), ControlState::Paused);
    EXPECT_FALSE(isTicking(b.controlState()));
    // A second Pause and a second Resume must change nothing, so b still ends up Running.
    b.pause();
    b.resume();
    b.resume();
    EXPECT_EQ(b.controlState(), ControlState::Running);
    const testing::RunRecord runA = runToEnd(a, 300);
    const testing::RunRecord runB = runToEnd(b, 300);
    EXPECT_EQ(runA.arrivals, runB.arrivals);
    EXPECT_EQ(runA.lastTick, runB.lastTick);
    // Comparing the whole state after the end also catches a clock that moved during the pause.
    EXPECT_EQ(a.state(), b.state());
}

TEST(Frame, EachResumeAfterATrackEndAddsOneFrame) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);
    ASSERT_EQ(runToEnd(sim).lastTick, 1182);
    int lastX = sim.state().sourceX;
    for (int k = 1; k <= 3; ++k) {
        sim.resume();
        EXPECT_EQ(sim.controlState(), ControlState::RunningAfterEnd);
        const TickResult r = sim.tick();
        EXPECT_TRUE(r.end.sourceLeftTrack) << k;
        EXPECT_EQ(sim.controlState(), ControlState::Ended);
        // The source moves only half a pixel per frame, so rounding can leave it in place from one
        // frame to the next; it must not go back.
        EXPECT_GE(sim.state().sourceX, lastX) << k;
        EXPECT_GT(sim.state().sourceX, 595) << k;
        lastX = sim.state().sourceX;
    }
}

TEST(Frame, NewVelocitiesWhileEndedRedrawTheSceneAsIfTheyHadAlwaysHeld) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);
    runToEnd(sim);
    ASSERT_TRUE(settingsUnlocked(sim.controlState()));
    // Positions come from the start position and the whole elapsed time, not from the previous
    // frame, so the slower source is back on the track at about 5 + 118 = 123.
    sim.setSourceVelocity(1);
    sim.resume();
    // Read before the tick, which draws this time and then advances it.
    const double t = sim.state().simTime;
    const TickResult r = sim.tick();
    EXPECT_FALSE(r.end.sourceLeftTrack);
    EXPECT_EQ(sim.state().sourceX, 5 + Round(static_cast<ext>(t) * 1.0));
    // Without a new end the state stays RunningAfterEnd; it does not become Running again.
    EXPECT_EQ(sim.controlState(), ControlState::RunningAfterEnd);
}

}  // namespace
}  // namespace sonicle2
