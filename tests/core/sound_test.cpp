// The sound of a run, measured from the samples: the pitch of each tone against the Doppler
// formula, where the received tone starts and where it steps, how the tones fade and move on,
// their peak, and when the clicks come.
#include "core/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "core/simulation.h"

namespace sonicle2 {
namespace {

constexpr double kFullScale = 32767;
constexpr std::size_t kFadeFrames = 480;  // 10 ms
constexpr std::size_t kTickFrames = kSoundFramesPerTick;
constexpr std::size_t kTickLimit = 100'000;  // no run lasts this long

struct Setting {
    int source;
    int receiver;
    int frequency;
    MotionOption option;
};

// Both signs, both sides, every option, the frequency slider at both ends. Opposite signs run
// with approaching and receding, as after a Yes to the question.
const Setting kSettings[] = {
    {5, 0, 20, MotionOption::Approaching},    // on the right; they pass in the run's last tick
    {-5, 0, 40, MotionOption::Approaching},   // the same on the left
    {-2, -5, 40, MotionOption::Approaching},  // both moving left, the receiver on the right
    {3, 5, 20, MotionOption::Approaching},    // both moving right, the receiver on the left
    {5, 2, 40, MotionOption::Receding},       // from x = 5 together: heard from the first tick
    {0, 4, 20, MotionOption::Receding},
    {-3, -6, 20, MotionOption::Receding},
    {6, -6, 40, MotionOption::ApproachingAndReceding},  // 3520 Hz, then 220 Hz
    {-6, 6, 20, MotionOption::ApproachingAndReceding},  // 1760 Hz, then 110 Hz
    {0, -6, 40, MotionOption::ApproachingAndReceding},
};

std::ostream& operator<<(std::ostream& out, const Setting& s) {
    return out << "source " << s.source << ", receiver " << s.receiver << ", frequency "
               << s.frequency << ", option " << static_cast<int>(s.option);
}

// The formulas, worked out here on their own: 440 Hz times 40 / (60 - p) emitted; received, that
// times (c - v_r) / (c - v_s) with the receiver on the right, (c + v_r) / (c + v_s) on the left.
double emittedHz(const Setting& s) {
    return 440.0 * 40.0 / (60 - s.frequency);
}

double receivedHz(const Setting& s, ReceiverSide side) {
    const double c = 10;
    const double ratio = side == ReceiverSide::RightOfSource ? (c - s.receiver) / (c - s.source)
                                                             : (c + s.receiver) / (c + s.source);
    return emittedHz(s) * ratio;
}

struct RenderedRun {
    std::vector<TickResult> ticks;
    std::vector<std::int16_t> left, right;  // the run's frames, then those of the stop
    std::size_t runFrames = 0;              // frames before the stop
    std::size_t firstArrivalTick = 0;       // the run has one in every setting
};

// A run to its end as the window plays it: each tick's sound, then the stop.
RenderedRun renderRun(const Setting& s, SoundChoice choice) {
    Simulation sim;
    sim.setSourceVelocity(s.source);
    sim.setReceiverVelocity(s.receiver);
    EXPECT_EQ(sim.checkStart(s.option), StartCheck::Go);
    sim.start(s.frequency, s.option);
    SoundGenerator generator;
    generator.setChoice(choice);
    StereoSamples samples;
    StereoSamples tickSamples;  // one tick at a time, as the window plays them
    RenderedRun run;
    std::optional<std::size_t> firstArrival;
    while (isTicking(sim.controlState()) && run.ticks.size() < kTickLimit) {
        TickResult result = sim.tick(SceneOutput::Skip);
        tickSamples.clear();
        generator.renderTick(tickSound(sim.state(), result, s.frequency), tickSamples);
        samples.insert(samples.end(), tickSamples.begin(), tickSamples.end());
        if (result.arrival && !firstArrival)
            firstArrival = run.ticks.size();
        run.ticks.push_back(std::move(result));
    }
    EXPECT_FALSE(isTicking(sim.controlState())) << "the run did not end";
    EXPECT_TRUE(firstArrival.has_value());
    run.firstArrivalTick = firstArrival.value_or(0);
    run.runFrames = samples.size() / 2;
    EXPECT_EQ(run.runFrames, run.ticks.size() * kTickFrames);
    generator.renderStop(samples);
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        run.left.push_back(samples[i]);
        run.right.push_back(samples[i + 1]);
    }
    return run;
}

// The frequency of a steady tone in frames [from, to) from its zero crossings, each placed
// between the two samples around it by linear interpolation; one crossing follows another half a
// period later. Empty when the frames hold less than a period.
std::optional<double> measuredHz(const std::vector<std::int16_t>& channel, std::size_t from,
                                 std::size_t to) {
    std::vector<double> crossings;
    for (std::size_t i = from; i + 1 < to; ++i) {
        const double a = channel[i];
        const double b = channel[i + 1];
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0))
            crossings.push_back(static_cast<double>(i) + a / (a - b));
    }
    if (crossings.size() < 3)
        return std::nullopt;
    return static_cast<double>(crossings.size() - 1) * kSoundSampleRate /
           (2 * (crossings.back() - crossings.front()));
}

// A bound on the amplitude G of the tones in a channel, none above highestHz: some sample lies
// within half a phase step of each peak, so the highest sample is at least G cos(pi f / rate),
// less half a unit of rounding.
double toneAmplitude(const std::vector<std::int16_t>& channel, double highestHz) {
    int peak = 0;
    for (const std::int16_t x : channel)
        peak = std::max(peak, std::abs(int{x}));
    return (peak + 0.5) / std::cos(std::numbers::pi * highestHz / kSoundSampleRate);
}

double relativeError(double measured, double expected) {
    return std::fabs(measured / expected - 1);
}

bool sounds(const std::vector<std::int16_t>& channel, std::size_t from, std::size_t to) {
    return std::any_of(channel.begin() + static_cast<std::ptrdiff_t>(from),
                       channel.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::int16_t x) { return x != 0; });
}

// The pitch of the right channel in each tick, 0 before the first arrival, and in the stop's
// frames that of the last tick.
double rightHzAt(const Setting& s, const RenderedRun& run, std::size_t frame) {
    const std::size_t tick = std::min(frame / kTickFrames, run.ticks.size() - 1);
    return tick < run.firstArrivalTick ? 0 : receivedHz(s, run.ticks[tick].receiverSide);
}

// Each tone, segment by segment, within 0.1 % of the formula: the emitted tone all through the
// run, the received one from the first arrival, in one segment per side of the source. A tone
// is measured once its 10 ms fade-in is over.
TEST(Sound, TonesHaveTheFormulasPitchSegmentBySegment) {
    int stepsChecked = 0;
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s);
        const RenderedRun run = renderRun(s, {true, true, false});
        const std::size_t first = run.firstArrivalTick;

        const std::optional<double> left = measuredHz(run.left, kFadeFrames, run.runFrames);
        ASSERT_TRUE(left.has_value());
        EXPECT_LT(relativeError(*left, emittedHz(s)), 1e-3) << *left << " Hz";

        // Nothing in the right channel until the first arrival, then the tone.
        EXPECT_FALSE(sounds(run.right, 0, first * kTickFrames));
        EXPECT_TRUE(sounds(run.right, first * kTickFrames, (first + 1) * kTickFrames));

        std::size_t measuredSegments = 0;
        for (std::size_t begin = first; begin < run.ticks.size();) {
            const ReceiverSide side = run.ticks[begin].receiverSide;
            std::size_t end = begin;
            while (end < run.ticks.size() && run.ticks[end].receiverSide == side)
                ++end;
            const std::size_t from = begin * kTickFrames + (begin == first ? kFadeFrames : 0);
            if (const auto hz = measuredHz(run.right, from, end * kTickFrames)) {
                EXPECT_LT(relativeError(*hz, receivedHz(s, side)), 1e-3)
                    << *hz << " Hz in ticks " << begin << " to " << end - 1;
                ++measuredSegments;
            }
            begin = end;
        }
        EXPECT_GE(measuredSegments, 1u);

        // The step comes in the tick where the side changes: the tick before still has the old
        // pitch, that tick the new one.
        for (std::size_t k = first + 1; k < run.ticks.size(); ++k) {
            if (run.ticks[k].receiverSide == run.ticks[k - 1].receiverSide)
                continue;
            const std::size_t before = (k - 1) * kTickFrames + (k - 1 == first ? kFadeFrames : 0);
            const auto oldHz = measuredHz(run.right, before, k * kTickFrames);
            const auto newHz = measuredHz(run.right, k * kTickFrames, (k + 1) * kTickFrames);
            ASSERT_TRUE(oldHz && newHz) << "tick " << k;
            EXPECT_LT(relativeError(*oldHz, receivedHz(s, run.ticks[k - 1].receiverSide)), 1e-3)
                << "tick " << k - 1 << ": " << *oldHz << " Hz";
            EXPECT_LT(relativeError(*newHz, receivedHz(s, run.ticks[k].receiverSide)), 1e-3)
                << "tick " << k << ": " << *newHz << " Hz";
            ++stepsChecked;
        }
    }
    EXPECT_GT(stepsChecked, 0) << "no run of the table passes after its first arrival";
}

// A sine of amplitude G and frequency f moves by at most 2 G sin(pi f / rate) from one sample to
// the next; a fade adds at most its step, G / 480, and rounding to integers one unit. A phase
// that jumped when the pitch steps, or a tone that started or stopped without its fade, would
// exceed that. The tones also rise no faster than the 10 ms fade allows, from the run's first
// tick (emitted) and from the first arrival (received).
TEST(Sound, TonesFadeInAndMoveOnWithoutJumps) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s);
        const RenderedRun run = renderRun(s, {true, true, false});

        struct Channel {
            const char* name;
            const std::vector<std::int16_t>& samples;
            std::size_t toneStart;  // the frame where the tone begins
            std::function<double(std::size_t)> hzAt;
        };
        const Channel channels[] = {
            {"left", run.left, 0, [&](std::size_t) { return emittedHz(s); }},
            {"right", run.right, run.firstArrivalTick * kTickFrames,
             [&](std::size_t frame) { return rightHzAt(s, run, frame); }},
        };
        for (const Channel& channel : channels) {
            SCOPED_TRACE(channel.name);
            const std::vector<std::int16_t>& x = channel.samples;
            double highestHz = 0;
            for (std::size_t n = 0; n < x.size(); ++n)
                highestHz = std::max(highestHz, channel.hzAt(n));
            const double amplitude = toneAmplitude(x, highestHz);
            const double fadeStep = amplitude / kFadeFrames;

            for (std::size_t n = 0; n + 1 < x.size(); ++n) {
                // From sample n to n + 1 the phase moves on at the pitch of sample n's tick.
                const double allowed =
                    2 * amplitude *
                        std::sin(std::numbers::pi * channel.hzAt(n) / kSoundSampleRate) +
                    fadeStep + 1;
                const int jump = std::abs(x[n + 1] - x[n]);
                ASSERT_LE(jump, allowed)
                    << "from frame " << n << " (tick " << n / kTickFrames << ") to the next";
            }
            for (std::size_t j = 0; j < kFadeFrames; ++j)
                ASSERT_LE(std::abs(int{x[channel.toneStart + j]}), (j + 1) * fadeStep + 0.5)
                    << j << " frames into the tone";
        }
    }
}

// After the frames stop the tones fade to silence within 10 ms: the tail is at most 480 frames,
// under a line falling from the amplitude to 0, and its last frame is silent. A stop with nothing
// sounding adds nothing: before any tick, after only clicks or no sound at all, and after the
// tail of an earlier stop.
TEST(Sound, StopFadesOutWithin10msAndAddsNothingWhenSilent) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s);
        const RenderedRun run = renderRun(s, {true, true, false});
        const std::size_t tail = run.left.size() - run.runFrames;
        ASSERT_GT(tail, 0u);
        EXPECT_LE(tail, kFadeFrames);
        const double leftAmplitude = toneAmplitude(run.left, emittedHz(s));
        const double rightAmplitude =
            toneAmplitude(run.right, std::max(receivedHz(s, ReceiverSide::RightOfSource),
                                              receivedHz(s, ReceiverSide::LeftOfSource)));
        for (std::size_t j = 0; j < tail; ++j) {
            const double remaining = 1 - static_cast<double>(j + 1) / kFadeFrames;
            EXPECT_LE(std::abs(int{run.left[run.runFrames + j]}), leftAmplitude * remaining + 0.5)
                << j << " frames into the stop";
            EXPECT_LE(std::abs(int{run.right[run.runFrames + j]}), rightAmplitude * remaining + 0.5)
                << j << " frames into the stop";
        }
        EXPECT_EQ(run.left.back(), 0);
        EXPECT_EQ(run.right.back(), 0);
    }

    const Setting s = kSettings[4];  // heard from the first tick
    Simulation sim;
    sim.setSourceVelocity(s.source);
    sim.setReceiverVelocity(s.receiver);
    sim.start(s.frequency, s.option);
    std::vector<TickSound> ticks;
    for (int i = 0; i < 10; ++i) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        ticks.push_back(tickSound(sim.state(), result, s.frequency));
    }
    ASSERT_TRUE(ticks.front().emittedClick && ticks.front().receivedClick);

    struct Case {
        const char* what;
        SoundChoice choice;
        std::size_t ticksBeforeStop;
        int stopsBefore;  // stops already made after those ticks
    };
    const Case cases[] = {
        {"a stop before any tick", {true, true, true}, 0, 0},
        {"a second stop", {true, true, false}, 10, 1},
        {"a second stop, all three sounds", {true, true, true}, 10, 1},
        {"a stop after only clicks", {false, false, true}, 10, 0},
        {"a stop after no sound at all", {}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundGenerator generator;
        generator.setChoice(c.choice);
        StereoSamples samples;
        for (std::size_t i = 0; i < c.ticksBeforeStop; ++i)
            generator.renderTick(ticks[i], samples);
        for (int i = 0; i < c.stopsBefore; ++i)
            generator.renderStop(samples);
        StereoSamples added;
        generator.renderStop(added);
        EXPECT_EQ(added.size(), 0u);
    }
}

// A tone and a click together stay at or below half of full scale in every frame of the run.
TEST(Sound, PeakStaysAtHalfFullScaleWithAllThreeSounds) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s);
        const RenderedRun run = renderRun(s, {true, true, true});
        for (const auto* channel : {&run.left, &run.right}) {
            int peak = 0;
            for (const std::int16_t x : *channel)
                peak = std::max(peak, std::abs(int{x}));
            EXPECT_LE(peak, std::lround(0.5 * kFullScale));
        }
    }
}

// With only the clicks on, the left channel sounds in exactly the ticks that mark a new pulse on
// the emitted-pulse chart, the right one in exactly those with an arrival.
TEST(Sound, ClicksComeInTheTicksThatMarkTheCharts) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s);
        const RenderedRun run = renderRun(s, {false, false, true});
        for (std::size_t k = 0; k < run.ticks.size(); ++k) {
            const std::size_t from = k * kTickFrames;
            const std::size_t to = from + kTickFrames;
            EXPECT_EQ(sounds(run.left, from, to), run.ticks[k].newEmittedPulse.has_value())
                << "tick " << k;
            EXPECT_EQ(sounds(run.right, from, to), run.ticks[k].arrival.has_value())
                << "tick " << k;
        }
        EXPECT_EQ(run.left.size(), run.runFrames) << "the stop added frames";
    }
}

}  // namespace
}  // namespace sonicle2
