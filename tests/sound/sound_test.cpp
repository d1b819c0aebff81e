// The sound of a run, measured from the samples: the pitch of each tone against the Doppler
// formula, where the received tone starts and where it steps, how the tones fade and move on,
// their peak, and when the clicks come.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "model/simulation.h"
#include "sound_test_support.h"

namespace sonicle2 {
namespace {

using namespace sound_test_support;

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
            EXPECT_EQ(sounds(run.right, from, to), !run.ticks[k].arrivals.empty()) << "tick " << k;
        }
        EXPECT_EQ(run.left.size(), run.runFrames) << "the stop added frames";
    }
}

}  // namespace
}  // namespace sonicle2
