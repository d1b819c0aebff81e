// What a run measures: the mean received frequency of each stretch of a run on one side of the
// source against the Doppler formula, within what seeing arrivals only at ticks allows, and as
// each stretch's last arrival records it; equal velocities; faster than sound, each stream on
// its own.
#include "model/run_measurements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "model/doppler.h"
#include "model/simulation.h"
#include "numeric/arithmetic.h"
#include "run_recording.h"

namespace sonicle2 {
namespace {

using testing::describe;
using testing::RecordedRun;
using testing::recordRun;
using testing::TickRecord;

// The formula, worked out here on its own in the order written: 40 / (60 - p) times
// (c - v_r) / (c - v_s) with the receiver on the right, (c + v_r) / (c + v_s) on the left.
double formulaInF0(const RecordedRun& run, ReceiverSide side) {
    const ext c = 10;
    const ext emitted = ext{40.0} / (60 - run.frequency);
    if (side == ReceiverSide::RightOfSource)
        return static_cast<double>(emitted * ((c - run.receiver) / (c - run.source)));
    return static_cast<double>(emitted * ((c + run.receiver) / (c + run.source)));
}

// How far the mean frequency of a stretch of arrivals can lie from the formula.
//
// Take a stretch in which the receiver is to the right of the source, so that the pulses it
// counts travel right (to the left, swap the signs of both velocities). A pulse emitted before
// the two pass reaches the receiver before they pass, since the wave outruns both; so the pulses
// counted on one side are those that travel toward it. Pulse n leaves at nT from
// x_s0 + v_s nT; the receiver stands at x_r(t) = x_r0 + v_r t and is drawn at the pixel
// x_r(t) + e(t), rounded by |e(t)| <= E. The pulse is counted in the first tick t at which
//
//     g_n(t) + e(t) <= 1,   g_n(t) = x_r(t) - (x_s0 + v_s nT) - c (t - nT).
//
// g_n falls at w = c - v_r pixels per time unit and reaches 1 at
//
//     tau_n = (x_r0 - x_s0 - 1 + (c - v_s) nT) / w,
//
// so the tau_n are exactly T' = T (c - v_s) / (c - v_r) apart: the formula's period. The tick D_n
// that counts pulse n satisfies g_n(D_n) <= 1 + E, so D_n >= tau_n - E/w; and the condition holds
// for certain once g_n <= 1 - E, from tau_n + E/w on, so D_n is the first tick at or after that
// moment or an earlier one: D_n <= tau_n + E/w + dt, with dt = 0.1 the time between ticks.
// (Equality can occur: an arrival exactly at a tick falls on it or on the next one, as the last
// bits of simTime decide.) Hence
//
//     -E/w <= D_n - tau_n <= E/w + dt.
//
// The first and last arrivals of a stretch, N intervals apart, span S = D_last - D_first =
// N T' + eps with |eps| <= B = dt + 2E/w. With f the emitted frequency, the mean received
// frequency, N intervals over the span, is f T N / S (the harmonic mean of the single
// measurements, not their plain average, which the scatter pushes up), and the formula's is
// f T / T', so
//
//     |mean / formula - 1| = |N T' - S| / S = |eps| / S <= B / S.
//
// E: at a tick v_r t is a multiple of 0.1 pixel (of 0.2 for an even velocity), so E = 0 for a
// receiver at rest, 0.4 for an even velocity and 0.5 for an odd one. w = c - v_r on the right,
// c + v_r on the left: 4 to 16.
//
// Left out: arrivals in a frame that shows the two on the same pixel. There the side shown is the
// one before (the run's first frame when they start together, the frame where they pass), while
// the pulse may have left from the other side of the receiver, and g_n is no longer linear.
double boundOnRelativeError(const RecordedRun& run, ReceiverSide side, double span) {
    const double c = 10;
    const double dt = 0.1;
    const double w = side == ReceiverSide::RightOfSource ? c - run.receiver : c + run.receiver;
    const double e = run.receiver == 0 ? 0 : (run.receiver % 2 == 0 ? 0.4 : 0.5);
    return (dt + 2 * e / w) / span;
}

// Every velocity pair, option and frequency: the formula at every arrival for the side it came
// on, a formula step at the first frame and at each change of side, and the mean of each stretch
// of arrivals on one side within the bound above.
TEST(RunMeasurements, StretchMeansAgreeWithTheFormulaWithinTickQuantisation) {
    double closest = 0;  // the largest error seen, as a fraction of its bound
    for (const MotionOption option : kMotionOptions) {
        for (int source = -6; source <= 6; ++source) {
            for (int receiver = -6; receiver <= 6; ++receiver) {
                for (int frequency = 20; frequency <= 40; ++frequency) {
                    const auto run = recordRun(source, receiver, frequency, option);
                    if (!run)
                        continue;
                    SCOPED_TRACE(describe(*run, option));
                    const std::vector<PulseRecord>& records = run->measurements.records();

                    // Formula steps at the first frame and where the side changes (v_s = v_r
                    // gives the same value on both sides).
                    std::vector<FormulaStep> steps;
                    for (const TickRecord& t : run->ticks) {
                        const double f = formulaInF0(*run, t.result.receiverSide);
                        if (steps.empty() || std::fabs(steps.back().valueInF0 / f - 1) > 1e-12)
                            steps.push_back({t.result.frameTime, f});
                    }
                    const std::vector<FormulaStep>& recorded = run->measurements.formulaSteps();
                    ASSERT_EQ(recorded.size(), steps.size());
                    for (std::size_t i = 0; i < steps.size(); ++i) {
                        EXPECT_EQ(recorded[i].time, steps[i].time);
                        EXPECT_NEAR(recorded[i].valueInF0, steps[i].valueInF0,
                                    1e-12 * steps[i].valueInF0);
                    }

                    // The arrivals with the received records in the same order.
                    struct Arrival {
                        const TickRecord* tick;
                        const PulseRecord* record;
                    };
                    std::vector<Arrival> arrivals;
                    std::size_t next = 0;
                    for (const TickRecord& t : run->ticks) {
                        if (t.result.arrivals.empty())
                            continue;
                        while (next < records.size() &&
                               records[next].kind != PulseRecord::Kind::Received)
                            ++next;
                        ASSERT_LT(next, records.size());
                        arrivals.push_back({&t, &records[next++]});
                    }

                    int stretches = 0;
                    for (std::size_t begin = 0; begin < arrivals.size();) {
                        const TickRecord& first = *arrivals[begin].tick;
                        const ReceiverSide side = first.result.receiverSide;
                        std::size_t end = begin + 1;
                        if (first.sourceX != first.receiverX) {
                            while (end < arrivals.size() &&
                                   arrivals[end].tick->result.receiverSide == side &&
                                   arrivals[end].tick->sourceX != arrivals[end].tick->receiverX)
                                ++end;
                        }
                        const double formula = formulaInF0(*run, side);
                        for (std::size_t i = begin; i < end; ++i)
                            ASSERT_NEAR(*arrivals[i].record->formulaInF0, formula, 1e-12 * formula);
                        EXPECT_FALSE(arrivals[begin].record->meanInF0)
                            << "pulse " << arrivals[begin].record->pulse << " begins a stretch";
                        if (end - begin >= 2 && first.sourceX != first.receiverX) {
                            double span = 0;
                            double inverseSum = 0;
                            for (std::size_t i = begin + 1; i < end; ++i) {
                                span += *arrivals[i].record->sincePrevious;
                                inverseSum += 1 / *arrivals[i].record->measuredInF0;
                            }
                            const double mean = static_cast<double>(end - begin - 1) / inverseSum;
                            // The stretch's mean as its last arrival records it (worked out
                            // from the span, so equal to the last bits only).
                            EXPECT_NEAR(arrivals[end - 1].record->meanInF0.value_or(0), mean,
                                        1e-12 * mean)
                                << "pulse " << arrivals[end - 1].record->pulse;
                            const double error = std::fabs(mean / formula - 1);
                            const double bound = boundOnRelativeError(*run, side, span);
                            EXPECT_LE(error, bound + 1e-12)
                                << "pulses " << arrivals[begin].record->pulse << " to "
                                << arrivals[end - 1].record->pulse << ": mean " << mean
                                << " f0, formula " << formula << " f0";
                            closest = std::max(closest, error / bound);
                            ++stretches;
                        }
                        begin = end;
                    }
                    EXPECT_GE(stretches, 1) << "no stretch of two arrivals on one side";
                }
            }
        }
    }
    // Some stretch reaches the bound: it is as tight as the ticks and pixels make it.
    EXPECT_NEAR(closest, 1, 1e-9);
}

// With equal velocities the formula is the emitted frequency exactly, on both sides, and never
// steps.
TEST(RunMeasurements, EqualVelocitiesGiveTheEmittedFrequency) {
    for (const MotionOption option : kMotionOptions) {
        for (int v = -6; v <= 6; ++v) {
            for (const int frequency : {20, 33, 40}) {
                const auto run = recordRun(v, v, frequency, option);
                if (!run)
                    continue;
                SCOPED_TRACE(describe(*run, option));
                const RunMeasurements& m = run->measurements;
                EXPECT_DOUBLE_EQ(m.emittedInF0(), 40.0 / (60 - frequency));
                ASSERT_EQ(m.formulaSteps().size(), 1u);
                EXPECT_EQ(m.formulaSteps()[0].valueInF0, m.emittedInF0());
                int received = 0;
                for (const PulseRecord& r : m.records()) {
                    if (r.kind != PulseRecord::Kind::Received)
                        continue;
                    EXPECT_EQ(r.formulaInF0, m.emittedInF0()) << "pulse " << r.pulse;
                    ++received;
                }
                EXPECT_GE(received, 2);
            }
        }
    }
}

// Faster than sound the two streams come at once, and an interval across them would measure
// nothing: each received pulse's interval, measured and formula frequency are its own stream's,
// f0 / (M - 1) for the pulses emitted before the pass (the reversed stream) and f0 / (M + 1) for
// the rest, with a still receiver; at exactly Mach 1 the pulses emitted before the pass come all
// at once and have no formula. No means, no interval spanning the passing.
TEST(RunMeasurements, FasterThanSoundEachStreamIsMeasuredOnItsOwn) {
    constexpr int kFrequency = 40;
    for (const int source : {12, 15, 20, -15, 10}) {
        SCOPED_TRACE(source);
        const double mach = std::abs(source) / 10.0;
        Simulation sim;
        sim.setSupersonic(true);
        sim.setSourceVelocity(source);
        sim.setReceiverVelocity(0);
        sim.start(kFrequency, MotionOption::ApproachingAndReceding);
        RunMeasurements m;
        m.clear(MotionOption::ApproachingAndReceding);
        for (int tick = 0; tick < 5000 && isTicking(sim.controlState()); ++tick) {
            const TickResult t = sim.tick(SceneOutput::Skip);
            m.record(sim.state(), t, kFrequency);
        }
        ASSERT_TRUE(m.showsStreams());
        const double emitted = m.emittedInF0();
        const double period = sim.state().pulsePeriod;
        std::map<PassStream, double> lastArrival;
        std::map<PassStream, int> measured;
        for (const PulseRecord& r : m.records()) {
            if (r.kind != PulseRecord::Kind::Received)
                continue;
            SCOPED_TRACE(::testing::Message() << "pulse " << r.pulse);
            const bool before = r.stream == PassStream::EmittedBeforePass;
            const std::optional<double> formula =
                before && mach == 1 ? std::nullopt
                                    : std::optional(emitted / (before ? mach - 1 : mach + 1));
            ASSERT_EQ(r.formulaInF0.has_value(), formula.has_value());
            if (formula) {
                EXPECT_NEAR(*r.formulaInF0, *formula, 1e-12);
            }
            EXPECT_FALSE(r.meanInF0);
            EXPECT_FALSE(r.spansPassing);
            const auto last = lastArrival.find(r.stream);
            if (last == lastArrival.end()) {
                EXPECT_FALSE(r.sincePrevious);
            } else {
                ASSERT_TRUE(r.sincePrevious);
                EXPECT_NEAR(*r.sincePrevious, r.time - last->second, 1e-9);
                if (*r.sincePrevious > 0) {
                    ASSERT_TRUE(r.measuredInF0);
                    // Within a tick of the formula's interval.
                    EXPECT_NEAR(*r.sincePrevious, period * emitted / *formula, 0.1 + 1e-9);
                    EXPECT_NEAR(*r.measuredInF0, period * emitted / *r.sincePrevious, 1e-9);
                    ++measured[r.stream];
                } else {
                    EXPECT_FALSE(r.measuredInF0);
                }
            }
            lastArrival[r.stream] = r.time;
        }
        EXPECT_GE(measured[PassStream::EmittedAfterPass], 1);
        EXPECT_EQ(measured[PassStream::EmittedBeforePass] > 2, mach > 1);
    }
}

}  // namespace
}  // namespace sonicle2
