// Faster than sound: nothing is heard before the first arrival, the pass is a boom (a burst of
// noise that rises and dies away, not a click), and after it the two streams sound at once, each
// at its own pitch. Slower than sound, with the mode on, every frame sounds as it always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "model/simulation.h"
#include "sound/sound.h"
#include "sound_test_support.h"

namespace sonicle2 {
namespace {

using namespace sound_test_support;

struct SupersonicRun {
    std::vector<TickResult> ticks;
    std::vector<TickSound> sounds;
    std::size_t passTick = 0;
    std::size_t firstArrivalTick = 0;
    // The pulses piled up by a source faster than sound reach the receiver with the source (the
    // pass) or, sent ahead of it, a frame or two before the frame that shows the pass.
    std::size_t boomTick() const { return std::min(passTick, firstArrivalTick); }
};

// A run with the mode on, each frame's sound as RunSound gives it, to its end.
SupersonicRun runWithTheModeOn(const Setting& s) {
    Simulation sim;
    sim.setSupersonic(true);
    sim.setSourceVelocity(s.source);
    sim.setReceiverVelocity(s.receiver);
    EXPECT_EQ(sim.checkStart(s.option), StartCheck::Go);
    sim.start(s.frequency, s.option);
    RunSound runSound;
    SupersonicRun run;
    std::optional<std::size_t> pass, firstArrival;
    while (isTicking(sim.controlState()) && run.ticks.size() < kTickLimit) {
        TickResult result = sim.tick(SceneOutput::Skip);
        run.sounds.push_back(runSound.next(sim.state(), result, s.frequency));
        if (result.pass)
            pass = run.ticks.size();
        if (!result.arrivals.empty() && !firstArrival)
            firstArrival = run.ticks.size();
        run.ticks.push_back(std::move(result));
    }
    EXPECT_TRUE(pass.has_value());
    EXPECT_TRUE(firstArrival.has_value());
    run.passTick = pass.value_or(0);
    run.firstArrivalTick = firstArrival.value_or(0);
    return run;
}

// The right channel of the ticks' sounds, one tick at a time, as the trace tool writes them.
std::vector<std::int16_t> rightChannel(const std::vector<TickSound>& sounds, SoundChoice choice) {
    SoundGenerator generator;
    generator.setChoice(choice);
    StereoSamples samples;
    for (const TickSound& sound : sounds)
        generator.renderTick(sound, samples);
    generator.renderStop(samples);
    std::vector<std::int16_t> right;
    for (std::size_t i = 1; i < samples.size(); i += 2)
        right.push_back(samples[i]);
    return right;
}

// The amplitude of the tone at `hz` in frames [from, to), under a Hann window.
double toneAmplitudeAt(const std::vector<std::int16_t>& channel, std::size_t from, std::size_t to,
                       double hz) {
    std::complex<double> sum = 0;
    double weights = 0;
    const double n = static_cast<double>(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const double k = static_cast<double>(i - from);
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
        sum += w * channel[i] * std::polar(1.0, -2 * std::numbers::pi * hz * k / kSoundSampleRate);
        weights += w;
    }
    return 2 * std::abs(sum) / weights;
}

// The source at Mach M towards a receiver at rest, and each stream's formula: the pulses
// emitted before the pass come latest first at f / (M - 1), the others at f / (M + 1).
struct MachCase {
    Setting setting;
    double mach;
};
constexpr MachCase kMachCases[] = {
    {{12, 0, 40, MotionOption::ApproachingAndReceding}, 1.2},
    {{15, 0, 30, MotionOption::ApproachingAndReceding}, 1.5},
    {{-20, 0, 40, MotionOption::ApproachingAndReceding}, 2.0},
    {{-10, 0, 40, MotionOption::ApproachingAndReceding}, 1.0},
};

TEST(SupersonicSound, EachStreamSoundsAtItsFormulasPitchFromItsFirstArrival) {
    for (const MachCase& c : kMachCases) {
        SCOPED_TRACE(c.setting);
        const SupersonicRun run = runWithTheModeOn(c.setting);
        const double emitted = emittedHz(c.setting);
        ASSERT_GE(run.firstArrivalTick + 2, run.passTick) << "nothing arrives before the pass";
        std::size_t both = 0;  // ticks in which both streams' tones sound
        for (std::size_t k = 0; k < run.sounds.size(); ++k) {
            SCOPED_TRACE(k);
            const TickSound& sound = run.sounds[k];
            EXPECT_FALSE(sound.receivedHz.has_value());
            EXPECT_EQ(sound.boom, k == run.boomTick());
            if (k < run.firstArrivalTick) {
                EXPECT_FALSE(sound.beforePassHz || sound.afterPassHz);
                continue;
            }
            if (sound.beforePassHz) {
                EXPECT_LT(relativeError(*sound.beforePassHz, emitted / (c.mach - 1)), 1e-12);
            }
            if (sound.afterPassHz) {
                EXPECT_LT(relativeError(*sound.afterPassHz, emitted / (c.mach + 1)), 1e-12);
            }
            both += sound.beforePassHz && sound.afterPassHz;
        }
        // Exactly at the wave speed every pulse emitted before the pass comes with the boom:
        // no tone of theirs; faster, the two streams are heard together.
        if (c.mach == 1.0)
            EXPECT_EQ(both, 0U);
        else
            EXPECT_GE(both, 10U);
        EXPECT_TRUE(run.sounds.back().afterPassHz.has_value());
    }
}

// In the samples: silence before the pass, and where both streams sound, a tone at each formula's
// pitch, each at the amplitude of a stream's tone, and nothing between them.
TEST(SupersonicSound, BothStreamsAreHeardAtOnceAtTheirPitches) {
    for (const MachCase& c : kMachCases) {
        if (c.mach == 1.0)
            continue;
        SCOPED_TRACE(c.setting);
        const SupersonicRun run = runWithTheModeOn(c.setting);
        const std::vector<std::int16_t> right = rightChannel(run.sounds, {false, true, false});
        EXPECT_FALSE(sounds(right, 0, run.boomTick() * kTickFrames));

        // The longest stretch of ticks with both tones, less its first 100 ms (the boom) and a
        // tick at its end.
        std::size_t bestFrom = 0, bestLength = 0;
        for (std::size_t k = 0; k < run.sounds.size();) {
            std::size_t end = k;
            while (end < run.sounds.size() && run.sounds[end].beforePassHz &&
                   run.sounds[end].afterPassHz)
                ++end;
            if (end - k > bestLength) {
                bestFrom = k;
                bestLength = end - k;
            }
            k = std::max(end, k + 1);
        }
        const std::size_t from = bestFrom * kTickFrames + kSoundSampleRate / 10 + 2 * kFadeFrames;
        const std::size_t to = (bestFrom + bestLength - 1) * kTickFrames;
        ASSERT_GT(to, from + kSoundSampleRate / 20) << "both tones for at least 50 ms";

        const double emitted = emittedHz(c.setting);
        const double reversed = emitted / (c.mach - 1);
        const double forward = emitted / (c.mach + 1);
        const double each = 0.15 * kFullScale;
        EXPECT_LT(relativeError(toneAmplitudeAt(right, from, to, reversed), each), 0.02);
        EXPECT_LT(relativeError(toneAmplitudeAt(right, from, to, forward), each), 0.02);
        EXPECT_LT(toneAmplitudeAt(right, from, to, std::sqrt(reversed * forward)), 0.02 * each);
    }
}

// The boom is what the run sounds with it less what it sounds without: nothing before the pass,
// a rise from silence (no click), a burst of noise in the pass's 350 ms, and nothing after.
TEST(SupersonicSound, ThePassIsABoom) {
    for (const MachCase& c : kMachCases) {
        SCOPED_TRACE(c.setting);
        const SupersonicRun run = runWithTheModeOn(c.setting);
        std::vector<TickSound> withoutBoom = run.sounds;
        for (TickSound& sound : withoutBoom)
            sound.boom = false;
        const SoundChoice received{false, true, false};
        const std::vector<std::int16_t> with = rightChannel(run.sounds, received);
        const std::vector<std::int16_t> without = rightChannel(withoutBoom, received);
        ASSERT_GE(with.size(), without.size());

        const std::size_t pass = run.boomTick() * kTickFrames;
        const std::size_t boomFrames = 16800;  // 350 ms
        std::vector<double> boom(with.size());
        for (std::size_t i = 0; i < with.size(); ++i)
            boom[i] = with[i] - (i < without.size() ? without[i] : 0);
        const auto rms = [&](std::size_t from, std::size_t to) {
            double sum = 0;
            for (std::size_t i = from; i < std::min(to, boom.size()); ++i)
                sum += boom[i] * boom[i];
            return std::sqrt(sum / static_cast<double>(to - from));
        };
        const auto peak = [&](std::size_t from, std::size_t to) {
            double most = 0;
            for (std::size_t i = from; i < std::min(to, boom.size()); ++i)
                most = std::max(most, std::fabs(boom[i]));
            return most;
        };
        // Before the pass: silence itself, not only no difference.
        EXPECT_FALSE(sounds(with, 0, pass));
        EXPECT_GT(rms(pass, pass + boomFrames / 4), 0.05 * kFullScale);
        EXPECT_LE(peak(pass, pass + boomFrames), 0.5 * kFullScale);
        EXPECT_LT(peak(pass, pass + 24), 0.01 * kFullScale) << "the first 0.5 ms rise from 0";
        EXPECT_LT(rms(pass + boomFrames * 3 / 4, pass + boomFrames),
                  rms(pass, pass + boomFrames / 4) / 10)
            << "it dies away";
        EXPECT_LE(peak(pass + boomFrames, boom.size()), 1) << "one unit of rounding at most";
        // Noise, not a tone: its zero crossings come at no steady rate; a tone's would.
        std::vector<double> gaps;
        std::optional<std::size_t> last;
        for (std::size_t i = pass + 1; i < pass + boomFrames / 2; ++i)
            if ((boom[i - 1] < 0) != (boom[i] < 0)) {
                if (last)
                    gaps.push_back(static_cast<double>(i - *last));
                last = i;
            }
        ASSERT_GT(gaps.size(), 20U);
        const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_GT(*longest, 4 * *shortest);
    }
}

// Slower than sound the mode changes nothing that is heard: every frame sounds as tickSound,
// with no boom and no second tone, in every setting the sound tests play.
TEST(SupersonicSound, SlowerThanSoundTheModeSoundsAsAlways) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s);
        Simulation sim;
        sim.setSupersonic(true);
        sim.setSourceVelocity(s.source);
        sim.setReceiverVelocity(s.receiver);
        sim.start(s.frequency, s.option);
        RunSound runSound;
        while (isTicking(sim.controlState())) {
            const TickResult result = sim.tick(SceneOutput::Skip);
            const TickSound want = tickSound(sim.state(), result, s.frequency);
            const TickSound got = runSound.next(sim.state(), result, s.frequency);
            ASSERT_EQ(got.emittedHz, want.emittedHz);
            ASSERT_EQ(got.receivedHz, want.receivedHz);
            ASSERT_EQ(got.emittedClick, want.emittedClick);
            ASSERT_EQ(got.receivedClick, want.receivedClick);
            ASSERT_FALSE(got.beforePassHz || got.afterPassHz || got.boom);
        }
    }
}

}  // namespace
}  // namespace sonicle2
