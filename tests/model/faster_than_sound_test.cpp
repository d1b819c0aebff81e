// "Faster than sound": the sliders' wider range, and arrivals in any order against the exact
// meeting of each wavefront with the receiver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "model/shapes.h"
#include "model/simulation.h"
#include "model/slider_ranges.h"
#include "printers.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::startWith;

struct SeenArrival {
    int tick;
    Arrival arrival;
};

struct SupersonicRun {
    std::vector<SeenArrival> arrivals;
    std::vector<int> passTicks;  // the ticks whose frame was a pass
    SimulationState start;       // the state as Start left it
};

SupersonicRun runInTheMode(int source, int receiver, int frequency, MotionOption option,
                           bool supersonic = true) {
    Simulation sim;
    sim.setSupersonic(supersonic);
    SupersonicRun run;
    EXPECT_TRUE(startWith(sim, source, receiver, frequency, option).started);
    run.start = sim.state();
    for (int tick = 0; isTicking(sim.controlState()) && tick < testing::kTickLimit; ++tick) {
        const TickResult r = sim.tick(SceneOutput::Skip);
        if (r.pass)
            run.passTicks.push_back(tick);
        for (const Arrival& a : r.arrivals)
            run.arrivals.push_back({tick, a});
    }
    EXPECT_FALSE(isTicking(sim.controlState())) << "the run did not end";
    return run;
}

TEST(FasterThanSound, TheVelocitySlidersReachTwiceTheWaveSpeedOnlyInTheMode) {
    Simulation sim;
    EXPECT_FALSE(sim.supersonic());
    sim.setSourceVelocity(15);
    sim.setReceiverVelocity(-20);
    EXPECT_EQ(sim.state().sourceVelocity, 6.0);
    EXPECT_EQ(sim.state().receiverVelocity, -6.0);

    sim.setSupersonic(true);
    sim.setSourceVelocity(15);
    sim.setReceiverVelocity(-25);
    EXPECT_EQ(sim.state().sourceVelocity, 15.0);
    EXPECT_EQ(sim.state().receiverVelocity, -20.0);

    // Turning the mode off brings each velocity to the nearest one allowed; those within stay.
    sim.setSupersonic(false);
    EXPECT_EQ(sim.state().sourceVelocity, 6.0);
    EXPECT_EQ(sim.state().receiverVelocity, -6.0);
    sim.setSupersonic(true);
    sim.setSourceVelocity(-4);
    sim.setSupersonic(false);
    EXPECT_EQ(sim.state().sourceVelocity, -4.0);
}

// A source at M times the wave speed past a receiver at rest. Pulse i leaves at i T from
// x0 + v i T and meets the receiver at t_i = i T + |xr - x0 - v i T| / c; it is counted in the
// first tick at which its front lies within a pixel (t >= t_i - 0.1), or, where t_i falls on a
// tick's edge, the last bits of simTime may take it to the next. Those emitted before the pass
// arrive after it, latest first, every T (M - 1) for a receiver at rest (f0 / (M - 1)); those
// emitted after it in their order, every T (M + 1). At exactly the wave speed, every pulse
// emitted before the pass meets the receiver with the source.
struct MachCase {
    const char* name;
    int source;     // tenths of the wave speed
    int frequency;  // the slider: T = (60 - frequency) / 10
};

TEST(FasterThanSound, ArrivalsMeetTheExactWavefrontsInTwoStreams) {
    const MachCase cases[] = {
        {"Mach 1.2", 12, 40},       {"Mach 1.5", 15, 30},
        {"Mach 2", 20, 40},         {"Mach 2 to the left", -20, 38},
        {"exactly Mach 1", 10, 20}, {"exactly Mach 1 to the left", -10, 35},
    };
    for (const MachCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SupersonicRun run =
            runInTheMode(c.source, 0, c.frequency, MotionOption::ApproachingAndReceding);
        const double v = c.source;
        const double period = (60 - c.frequency) / 10.0;
        const double x0 = run.start.sourceStartX;
        const double xr = run.start.receiverStartX;
        const double mach = std::abs(v) / 10.0;
        ASSERT_EQ(run.passTicks.size(), 1u);
        const int pass = run.passTicks.front();
        // The source stands on the receiver's pixel from (xr - x0 - 0.5) / v on.
        const double passTime = std::abs(xr - x0) / std::abs(v);

        std::vector<SeenArrival> before, after;
        for (const SeenArrival& seen : run.arrivals) {
            const int i = seen.arrival.pulse;
            const double meet = i * period + std::abs(xr - x0 - v * i * period) / 10.0;
            const int earliest = static_cast<int>(std::ceil(10 * meet - 1 - 1e-6));
            const int latest = static_cast<int>(std::ceil(10 * meet - 1 + 1e-6));
            EXPECT_GE(seen.tick, earliest) << "pulse " << i;
            EXPECT_LE(seen.tick, latest) << "pulse " << i;
            const bool emittedBefore = i * period < passTime;
            EXPECT_EQ(seen.arrival.stream,
                      emittedBefore ? PassStream::EmittedBeforePass : PassStream::EmittedAfterPass)
                << "pulse " << i;
            (emittedBefore ? before : after).push_back(seen);
            // Nothing reaches the receiver before the source does, but for the pixel of slack.
            EXPECT_GE(seen.tick, pass - 2) << "pulse " << i;
        }
        ASSERT_GE(before.size(), 3u);
        ASSERT_GE(after.size(), 2u);

        // Every pulse emitted before the pass arrives, the latest first (those of one frame in
        // the order of their numbers); at exactly the wave speed, all in one frame.
        std::vector<bool> seen(before.size(), false);
        for (std::size_t k = 0; k < before.size(); ++k) {
            const int pulse = before[k].arrival.pulse;
            ASSERT_LT(pulse, static_cast<int>(before.size()));
            seen[pulse] = true;
            if (k > 0 && before[k].tick != before[k - 1].tick) {
                EXPECT_LT(pulse, before[k - 1].arrival.pulse);
            }
        }
        EXPECT_EQ(seen, std::vector<bool>(before.size(), true));
        const double reversedPeriod = period * (mach - 1);
        for (std::size_t k = 1; k < before.size(); ++k)
            EXPECT_LE(std::abs((before[k].tick - before[k - 1].tick) / 10.0 - reversedPeriod),
                      0.1 + 1e-9)
                << "interval before pulse " << before[k].arrival.pulse;
        if (mach == 1.0) {
            EXPECT_EQ(before.front().tick, before.back().tick);
        }

        const int firstAfter = static_cast<int>(before.size());
        const double forwardPeriod = period * (mach + 1);
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].arrival.pulse, firstAfter + static_cast<int>(k));
            if (k > 0) {
                EXPECT_LE(std::abs((after[k].tick - after[k - 1].tick) / 10.0 - forwardPeriod),
                          0.1 + 1e-9)
                    << "interval before pulse " << after[k].arrival.pulse;
            }
        }
        // The arrivals of one frame share its offset, and the chart runs on.
        for (std::size_t k = 1; k < run.arrivals.size(); ++k) {
            const SeenArrival& a = run.arrivals[k - 1];
            const SeenArrival& b = run.arrivals[k];
            EXPECT_EQ(a.tick == b.tick, a.arrival.offset == b.arrival.offset);
            EXPECT_LE(a.arrival.offset, b.arrival.offset);
            if (a.tick == b.tick) {
                EXPECT_LT(a.arrival.pulse, b.arrival.pulse) << "a frame's arrivals in order";
            }
        }
    }
}

// What the receiver gets where it moves away from the source faster than sound, or both move
// faster than sound.
struct ArrivalOrderCase {
    const char* name;
    int source, receiver;
    MotionOption option;
    std::vector<int> pulses;  // in the order they arrive
    int passes;
};

TEST(FasterThanSound, OrderOfArrivalsWhereBothMoveOrTheReceiverOutrunsTheSound) {
    const ArrivalOrderCase cases[] = {
        // Both start at x = 5: pulse 0 is received where it is emitted, and nothing after it.
        {"receiver receding at 1.5", 0, 15, MotionOption::Receding, {0}, 0},
        // The receiver chases a faster source: it runs into the pulses' fronts in their order.
        {"chasing to the left", -20, -15, MotionOption::Receding, {0, 1, 2, 3, 4, 5, 6}, 0},
        // Head on, both at Mach 2: nothing before the pass, then the pulses emitted before it
        // latest first; those emitted after it never catch the receiver.
        {"head on at Mach 2", 20, -20, MotionOption::ApproachingAndReceding, {3, 2, 1, 0}, 1},
        // The receiver overtakes the slower source: it runs into the pulses in their order and,
        // once ahead, outruns the later ones.
        {"receiver overtaking", 15, 20, MotionOption::ApproachingAndReceding, {0, 1, 2, 3}, 1},
        // The source overtakes the receiver: the pulses emitted behind the receiver run away
        // from it as slowly as it follows them; only those emitted after the pass come back.
        {"source overtaking", 20, 15, MotionOption::ApproachingAndReceding, {4, 5, 6}, 1},
    };
    for (const ArrivalOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SupersonicRun run = runInTheMode(c.source, c.receiver, 20, c.option);
        std::vector<int> pulses;
        for (const SeenArrival& seen : run.arrivals)
            pulses.push_back(seen.arrival.pulse);
        EXPECT_EQ(pulses, c.pulses);
        EXPECT_EQ(run.passTicks.size(), static_cast<std::size_t>(c.passes));
    }
}

// Slower than sound, every pulse is looked at in the mode as well, yet the arrivals are those of
// the step that takes them in order.
TEST(FasterThanSound, SlowerThanSoundTheModeChangesNoArrival) {
    struct Case {
        int source, receiver, frequency;
        MotionOption option;
    };
    const Case cases[] = {
        {5, -3, 20, MotionOption::ApproachingAndReceding},
        {0, 0, 20, MotionOption::ApproachingAndReceding},
        {-6, 6, 40, MotionOption::ApproachingAndReceding},
        {-5, 0, 20, MotionOption::Receding},
        {-6, 0, 36, MotionOption::Receding},
        {5, 6, 21, MotionOption::ApproachingAndReceding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source << ", " << c.receiver);
        const SupersonicRun inOrder =
            runInTheMode(c.source, c.receiver, c.frequency, c.option, false);
        const SupersonicRun anyOrder = runInTheMode(c.source, c.receiver, c.frequency, c.option);
        ASSERT_EQ(anyOrder.arrivals.size(), inOrder.arrivals.size());
        for (std::size_t k = 0; k < inOrder.arrivals.size(); ++k) {
            EXPECT_EQ(anyOrder.arrivals[k].tick, inOrder.arrivals[k].tick);
            EXPECT_EQ(anyOrder.arrivals[k].arrival, inOrder.arrivals[k].arrival);
        }
        EXPECT_EQ(anyOrder.passTicks, inOrder.passTicks);
    }
}

// A slider moved after the end moves the receiver and every centre at once: pulses that the
// step had set aside for many frames must be looked at again in the next one.
TEST(FasterThanSound, ASliderMovedAfterTheEndIsFollowedAtOnce) {
    Simulation sim;
    sim.setSupersonic(true);
    // The receiver runs away from the pulses emitted behind it, at 1.5 of the wave speed.
    ASSERT_TRUE(startWith(sim, 0, 15, 20, MotionOption::Receding).started);
    for (int ticks = 0; isTicking(sim.controlState()) && ticks < 1000; ++ticks)
        sim.tick(SceneOutput::Skip);
    ASSERT_EQ(sim.state().receivedCount, 1);
    const int emitted = sim.state().emittedCount;
    ASSERT_GE(emitted, 5);
    // At rest the receiver stands where it started, by the source, inside every circle.
    sim.setReceiverVelocity(0);
    sim.resume();
    const TickResult r = sim.tick(SceneOutput::Skip);
    std::vector<int> pulses;
    for (const Arrival& a : r.arrivals)
        pulses.push_back(a.pulse);
    std::vector<int> expected;
    for (int i = 1; i <= emitted; ++i)
        expected.push_back(i);
    EXPECT_EQ(pulses, expected);
}

// The Mach cone: behind a source faster than sound its lines leave the source at asin(c / v) to
// the track and touch every wavefront (each centre lies its radius from them, within the pixels'
// rounding); at the wave speed and below there is none.
TEST(FasterThanSound, TheMachConeTouchesEveryWavefront) {
    struct Case {
        int source;
        bool cone;
    };
    const Case cases[] = {{15, true}, {-20, true}, {11, true}, {10, false}, {-6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Simulation sim;
        sim.setSupersonic(true);
        ASSERT_TRUE(startWith(sim, c.source, 0, 40, MotionOption::ApproachingAndReceding).started);
        TickResult frame;
        for (int tick = 0; tick <= 200; ++tick)
            frame = sim.tick();
        const SimulationState& s = sim.state();
        std::optional<Shape> cone;
        std::vector<Shape> rings;
        for (const Shape& shape : frame.scene.shapes) {
            if (shape.kind == Shape::Kind::MachCone)
                cone = shape;
            else if (shape.kind == Shape::Kind::Circle && !shape.filled)
                rings.push_back(shape);
        }
        ASSERT_EQ(cone.has_value(), c.cone);
        if (!c.cone)
            continue;
        EXPECT_EQ(frame.scene.shapes.back(), *cone) << "drawn over the wavefronts";
        EXPECT_EQ(cone->cone.apexX, s.sourceX);
        EXPECT_EQ(cone->cone.direction, c.source > 0 ? -1 : 1);
        const double sine = 10.0 / std::abs(c.source);
        ASSERT_GE(rings.size(), 5u);
        for (const Shape& ring : rings) {
            const double centre = (ring.box.x1 + ring.box.x2) / 2.0;
            const double radius = (ring.box.x2 - ring.box.x1) / 2.0;
            const double behind = (centre - s.sourceX) * cone->cone.direction;
            EXPECT_NEAR(behind * sine, radius, 1.5) << "ring centred at " << centre;
        }
        // The lines end at the tangent point of the oldest wavefront, pulse 0's.
        const std::int64_t d = std::abs(s.sourceX - s.sourceStartX);
        const std::int64_t r0 = std::llround(frame.frameTime * 10);
        EXPECT_EQ(cone->cone.reachSquared, d * d - r0 * r0);
    }
}

}  // namespace
}  // namespace sonicle2
