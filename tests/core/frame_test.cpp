#include "core/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

#include "core/arithmetic.h"
#include "core/geometry.h"
#include "core/pulse_charts.h"
#include "core/simulation.h"
#include "core/wavefronts.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::runToEnd;
using testing::startWith;

constexpr MotionOption kApproaching = MotionOption::Approaching;
constexpr MotionOption kBoth = MotionOption::ApproachingAndReceding;

// The shape a wavefront is drawn as: a red outline, 2 px wide, centred on the track.
Shape ringOf(Wavefront w) {
    return ring(
        {w.centerX - w.radius, kTrackRow - w.radius, w.centerX + w.radius, kTrackRow + w.radius},
        kRed, 2);
}

// The wavefronts a scene shows, read back from its rings: the shapes after the background and
// the two dots.
std::vector<Wavefront> wavefrontsIn(const Scene& scene) {
    std::vector<Wavefront> out;
    for (std::size_t i = 3; i < scene.shapes.size(); ++i) {
        const Box b = scene.shapes[i].box;
        const Wavefront w{(b.x1 + b.x2) / 2, (b.x2 - b.x1) / 2};
        EXPECT_EQ(scene.shapes[i], ringOf(w)) << "shape " << i;
        out.push_back(w);
    }
    return out;
}

TEST(Frame, TheFirstFrameOfARunIsExactlyThis) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);  // S 5, R 595
    const TickResult r = sim.tick();
    EXPECT_FALSE(r.end.any());
    EXPECT_EQ(r.frameTime, 0.0);
    EXPECT_EQ(r.emittedMarkRow, 2);
    EXPECT_FALSE(r.arrival.has_value());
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
    const int sourceX[] = {5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13};
    std::map<int, int> emittedFrom = {{40, 1},  {81, 2},   {121, 3}, {161, 4},
                                      {200, 5}, {720, 18}, {761, 19}};
    int emitted = 0;
    double simTime = 0;
    for (int tick = 0; tick <= 1182; ++tick) {
        ASSERT_TRUE(isTicking(sim.controlState())) << tick;
        const TickResult r = sim.tick();
        const SimulationState& s = sim.state();
        EXPECT_EQ(r.frameTime, simTime) << tick;
        simTime = s.simTime;
        if (tick < 16) {
            EXPECT_EQ(s.sourceX, sourceX[tick]) << tick;
        }
        if (emittedFrom.count(tick)) {
            EXPECT_EQ(s.emittedCount, emittedFrom[tick]) << tick;
            EXPECT_EQ(emitted, emittedFrom[tick] - 1) << "one tick before " << tick;
        }
        emitted = s.emittedCount;
        EXPECT_EQ(r.emittedMarkRow, 2 + 24 * s.emittedCount) << tick;
        if (tick == 40) {
            EXPECT_EQ(wavefrontsIn(r.scene), (std::vector<Wavefront>{{5, 40}, {25, 0}}));
        }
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
    for (int tick = 0; tick < 983; ++tick)
        ASSERT_FALSE(sim.tick().end.any()) << tick;
    for (int tick = 983; tick <= 984; ++tick) {
        EXPECT_FALSE(sim.tick().end.any());
        EXPECT_EQ(sim.state().sourceX, 595) << tick;
        EXPECT_EQ(sim.state().receiverX, 5) << tick;
    }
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
    b.pause();
    b.resume();
    b.resume();
    EXPECT_EQ(b.controlState(), ControlState::Running);
    const testing::RunRecord runA = runToEnd(a, 300);
    const testing::RunRecord runB = runToEnd(b, 300);
    EXPECT_EQ(runA.arrivals, runB.arrivals);
    EXPECT_EQ(runA.lastTick, runB.lastTick);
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
    sim.setSourceVelocity(1);
    sim.resume();
    const double t = sim.state().simTime;
    const TickResult r = sim.tick();
    EXPECT_FALSE(r.end.sourceLeftTrack);
    EXPECT_EQ(sim.state().sourceX, 5 + Round(static_cast<ext>(t) * 1.0));
    EXPECT_EQ(sim.controlState(), ControlState::RunningAfterEnd);
}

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
