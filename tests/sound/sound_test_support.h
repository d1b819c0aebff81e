// What the sound tests measure with: the settings they play, the formulas worked out on their
// own, a run rendered as the window plays it, and the pitch, amplitude and silence of its samples.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "model/simulation.h"
#include "sound/sound.h"

namespace sonicle2::sound_test_support {

inline constexpr double kFullScale = 32767;
inline constexpr std::size_t kFadeFrames = 480;  // 10 ms
inline constexpr std::size_t kTickFrames = kSoundFramesPerTick;
inline constexpr std::size_t kTickLimit = 100'000;  // no run lasts this long

struct Setting {
    int source;
    int receiver;
    int frequency;
    MotionOption option;
};

// Both signs, both sides, every option, the frequency slider at both ends. Opposite signs run
// with approaching and receding, as after a Yes to the question.
inline constexpr Setting kSettings[] = {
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

inline std::ostream& operator<<(std::ostream& out, const Setting& s) {
    return out << "source " << s.source << ", receiver " << s.receiver << ", frequency "
               << s.frequency << ", option " << static_cast<int>(s.option);
}

// The formulas, worked out here on their own: 440 Hz times 40 / (60 - p) emitted; received, that
// times (c - v_r) / (c - v_s) with the receiver on the right, (c + v_r) / (c + v_s) on the left.
inline double emittedHz(const Setting& s) {
    return 440.0 * 40.0 / (60 - s.frequency);
}

inline double receivedHz(const Setting& s, ReceiverSide side) {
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
inline RenderedRun renderRun(const Setting& s, SoundChoice choice) {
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
        if (!result.arrivals.empty() && !firstArrival)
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
inline std::optional<double> measuredHz(const std::vector<std::int16_t>& channel, std::size_t from,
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
inline double toneAmplitude(const std::vector<std::int16_t>& channel, double highestHz) {
    int peak = 0;
    for (const std::int16_t x : channel)
        peak = std::max(peak, std::abs(int{x}));
    return (peak + 0.5) / std::cos(std::numbers::pi * highestHz / kSoundSampleRate);
}

inline double relativeError(double measured, double expected) {
    return std::fabs(measured / expected - 1);
}

inline bool sounds(const std::vector<std::int16_t>& channel, std::size_t from, std::size_t to) {
    return std::any_of(channel.begin() + static_cast<std::ptrdiff_t>(from),
                       channel.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::int16_t x) { return x != 0; });
}

// The pitch of the right channel in each tick, 0 before the first arrival, and in the stop's
// frames that of the last tick.
inline double rightHzAt(const Setting& s, const RenderedRun& run, std::size_t frame) {
    const std::size_t tick = std::min(frame / kTickFrames, run.ticks.size() - 1);
    return tick < run.firstArrivalTick ? 0 : receivedHz(s, run.ticks[tick].receiverSide);
}

}  // namespace sonicle2::sound_test_support
