// Which wavefronts a frame's scene shows: exactly those that can touch the scene, however long the
// session, and a circle left out draws no pixel.
#include "model/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "frame_test_support.h"
#include "model/geometry.h"
#include "model/simulation.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::kApproaching;
using testing::kBoth;
using testing::ringOf;
using testing::startWith;

TEST(Frame, LeftOutWavefrontsAreOnlyThoseThatCannotTouchTheScene) {
    // Against the full list of pulses at many moments of a long resumed session: every pulse
    // outside the range the frame computes must fail touchesScene.
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 6, 0, 40, kApproaching).started);
    SimulationState s = sim.state();
    for (const double t : {0.0, 50.0, 99.9, 400.0, 2500.0, 30000.0}) {
        for (const double v : {6.0, -6.0, 0.0, 3.0}) {
            s.simTime = t;
            s.sourceVelocity = v;
            s.emittedCount = Trunc(static_cast<ext>(t) / s.pulsePeriod);
            const PulseRange range = visiblePulses(s);
            for (std::int64_t i = 1; i <= s.emittedCount; ++i) {
                const bool inRange = i >= range.first && i <= range.last;
                if (!inRange) {
                    EXPECT_FALSE(touchesScene(wavefrontOf(s, i))) << t << " " << v << " " << i;
                }
            }
        }
    }
}

// Every wavefront of the frame `s` holds, pulse 0 to emittedCount, that can touch the scene, in
// pulse order: what a frame would draw if it looked at every one of them.
std::vector<Shape> everyVisibleRing(const SimulationState& s) {
    std::vector<Shape> rings;
    if (touchesScene(firstWavefront(s)))
        rings.push_back(ringOf(firstWavefront(s)));
    for (std::int64_t i = 1; i <= s.emittedCount; ++i) {
        const Wavefront w = wavefrontOf(s, i);
        if (touchesScene(w))
            rings.push_back(ringOf(w));
    }
    return rings;
}

// Checks one frame's scene against the dots of its state and the brute-force set of rings.
void expectSceneOfFrame(const TickResult& r, const SimulationState& after) {
    SimulationState frame = after;
    frame.simTime = r.frameTime;
    ASSERT_GE(r.scene.shapes.size(), 3u);
    EXPECT_EQ(r.scene.shapes[0], filledBox({0, 0, kSceneWidth, kSceneHeight}, kBlack));
    EXPECT_EQ(r.scene.shapes[1],
              disc({subSat(frame.sourceX, 5), 175, addSat(frame.sourceX, 5), 185}, kRed, 2));
    EXPECT_EQ(r.scene.shapes[2],
              disc({subSat(frame.receiverX, 5), 175, addSat(frame.receiverX, 5), 185}, kAqua, 2));
    const std::vector<Shape> rings(r.scene.shapes.begin() + 3, r.scene.shapes.end());
    EXPECT_EQ(rings, everyVisibleRing(frame));
}

TEST(Frame, TheSceneHoldsExactlyTheWavefrontsThatCanTouchIt) {
    struct Moment {
        int source, receiver, frequency;
        MotionOption option;
        int sourceWhileEnded;  // the source slider moved after the run ended
        double simTime;
    };
    const Moment moments[] = {
        {5, 0, 20, kApproaching, 5, 0.0},
        {5, 0, 20, kApproaching, 5, 8.1},
        {5, 0, 20, kApproaching, 5, 118.2},
        {0, 0, 20, kBoth, 0, 1000.0},  // concentric rings, the old ones around the scene
        {6, 0, 40, kApproaching, 6, 50.0},
        {6, 0, 40, kApproaching, 6, 99.9},
        {6, 0, 40, kApproaching, 6, 400.0},
        {6, 0, 40, kApproaching, 6, 2500.0},
        {6, 0, 40, kApproaching, 6, 30000.0},  // 15000 pulses
        {-6, 0, 40, kApproaching, -6, 30000.0},
        {-6, 0, 40, kApproaching, -6, 100000.0},  // 50000 pulses, the source far to the left
        {6, 0, 40, kApproaching, -6, 5000.0},     // the newest rings wholly outside on the left
        {6, 0, 40, kApproaching, 0, 5000.0},
        {3, -6, 33, kBoth, 3, 7777.7},
        {-2, 4, 21, kBoth, -2, 12345.6},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(::testing::Message() << "source " << m.source << ", receiver " << m.receiver
                                          << ", frequency " << m.frequency << ", source now "
                                          << m.sourceWhileEnded << ", simTime " << m.simTime);
        Simulation sim;
        ASSERT_TRUE(startWith(sim, m.source, m.receiver, m.frequency, m.option).started);
        sim.setSourceVelocity(m.sourceWhileEnded);
        sim.state().simTime = m.simTime;
        const TickResult r = sim.tick();
        expectSceneOfFrame(r, sim.state());
    }
}

TEST(Frame, TheSceneHoldsExactlyTheWavefrontsThatCanTouchItInALongResumedSession) {
    // Resumed after every end for 200000 frames (emittedCount reaches 5000), the source slider
    // moved every 50 ends; every 4999th frame is checked against the brute-force set.
    const int velocities[] = {5, 0, -5, 2, 0, -3};
    Simulation sim;
    ASSERT_TRUE(startWith(sim, velocities[0], 0, 20, kApproaching).started);
    long ends = 0;
    for (long tick = 0; tick < 200'000; ++tick) {
        if (!isTicking(sim.controlState())) {
            if (++ends % 50 == 0)
                sim.setSourceVelocity(velocities[(ends / 50) % std::size(velocities)]);
            sim.resume();
        }
        const TickResult r = sim.tick();
        if (tick % 4999 == 0) {
            SCOPED_TRACE(::testing::Message() << "tick " << tick);
            expectSceneOfFrame(r, sim.state());
        }
    }
    EXPECT_GE(sim.state().emittedCount, 4999);
    EXPECT_GT(ends, 100);
}

TEST(Wavefronts, ACircleLeftOutDrawsNoPixel) {
    // A 2 px outline of radius r about (cx, 180) stays between r - 2 and r + 2 of its centre.
    // Every circle touchesScene leaves out must have the whole scene nearer than that or
    // farther: exact integer geometry over a grid of centres and radii.
    const auto square = [](std::int64_t v) { return v * v; };
    for (std::int32_t cx = -1500; cx <= 2100; cx += 7) {
        const std::int64_t nearDx =
            cx < 0 ? -cx : (cx > kSceneWidth - 1 ? cx - (kSceneWidth - 1) : 0);
        const std::int64_t farDx =
            std::max<std::int64_t>(cx < 0 ? -cx : cx, std::abs(kSceneWidth - 1 - cx));
        const std::int64_t nearest = square(nearDx);
        const std::int64_t farthest = square(farDx) + square(kTrackRow);
        for (std::int32_t r = 0; r <= 2500; r += 3) {
            if (touchesScene({cx, r}))
                continue;
            const bool outside = nearest > square(r + 2);
            const bool around = r > 2 && farthest < square(r - 2);
            EXPECT_TRUE(outside || around) << "centre " << cx << " radius " << r;
        }
    }
    // Circles across the scene, the point of pulse 0 in the first frame among them, are drawn;
    // a circle held at the end of the integer range is not.
    EXPECT_TRUE(touchesScene({5, 0}));
    EXPECT_TRUE(touchesScene({300, 100}));
    EXPECT_TRUE(touchesScene({-10, 12}));
    EXPECT_TRUE(touchesScene({300, 330}));
    EXPECT_FALSE(touchesScene({-10, 5}));
    EXPECT_FALSE(touchesScene({300, kInt32Max}));
    EXPECT_FALSE(touchesScene({kInt32Max, 5}));
    EXPECT_FALSE(touchesScene({kInt32Min, kInt32Max}));
}

}  // namespace
}  // namespace sonicle2
