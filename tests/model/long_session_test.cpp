// Sessions far longer than any run: Resume after the end lets the frames go on for ever.
#include <gtest/gtest.h>

#include "model/geometry.h"
#include "model/simulation.h"
#include "numeric/arithmetic.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::startWith;

TEST(LongSessions, AMillionTicksResumedAfterEveryEndWithVelocitiesChangedWhileEnded) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, MotionOption::Approaching).started);
    long ends = 0;
    int velocity = 5;
    for (long tick = 0; tick < 1'000'000; ++tick) {
        if (!isTicking(sim.controlState())) {
            ASSERT_EQ(sim.controlState(), ControlState::Ended) << tick;
            ++ends;
            // While ended the sliders act at once: turn the source round now and then.
            if (ends % 1000 == 0) {
                velocity = -velocity;
                sim.setSourceVelocity(velocity);
            }
            sim.resume();
        }
        const TickResult r = sim.tick();
        // Every tick still composes its frame: the background and the two dots at least.
        ASSERT_GE(r.scene.shapes.size(), 3u) << tick;
        ASSERT_EQ(r.scene.shapes[0], filledBox({0, 0, kSceneWidth, kSceneHeight}, kBlack)) << tick;
    }
    const SimulationState& s = sim.state();
    EXPECT_GT(s.simTime, 99'999.0);
    EXPECT_LT(s.simTime, 100'001.0);
    EXPECT_EQ(s.emittedCount, Trunc(static_cast<ext>(s.simTime - 0.1) / 4.0));
    EXPECT_GT(ends, 1000);
    // The frames go on only by Resume: the state is never Running again without a Start.
    EXPECT_TRUE(sim.controlState() == ControlState::Ended ||
                sim.controlState() == ControlState::RunningAfterEnd)
        << controlStateName(sim.controlState());
}

TEST(LongSessions, BeyondTheIntegerRangePositionsAndRadiiSaturate) {
    // After about seven years of resumed frames simTime * waveSpeed passes 2^31: the radius of
    // pulse 0 and the source's position hold at the end of the 32-bit range, and a frame is
    // still composed with no undefined arithmetic.
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 6, 0, 40, MotionOption::Approaching).started);
    sim.state().simTime = 1e9;
    const TickResult r = sim.tick();
    EXPECT_TRUE(r.end.sourceLeftTrack);
    EXPECT_EQ(sim.state().sourceX, kInt32Max);
    EXPECT_EQ(sim.state().emittedCount, 500'000'000);
    EXPECT_EQ(r.emittedMarkRow, kInt32Max);
    // Every circle of this frame is far off the scene or contains it: only the background and
    // the two dots are left, the source's held at the end of the range.
    ASSERT_EQ(r.scene.shapes.size(), 3u);
    EXPECT_EQ(r.scene.shapes[1].box, (Box{kInt32Max - 5, 175, kInt32Max, 185}));

    sim.state().simTime = 1e30;  // and far beyond
    sim.tick();
    EXPECT_EQ(sim.state().emittedCount, kInt32Max);
    EXPECT_EQ(sim.state().receiverX, 595);
}

}  // namespace
}  // namespace sonicle2
