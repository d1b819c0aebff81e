// The generator over sequences of events as a user makes them (start, pause, resume, step, end,
// items off and on, a pitch step, a frame that comes late): every tone rises from 0 and falls
// to 0 over 10 ms, no sample jumps further than the sine itself can, and nothing sounds once a
// stop's 10 ms are over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "sound/sound.h"

namespace sonicle2 {
namespace {

constexpr double kToneAmplitude = 0.3 * 32767;
constexpr double kFade = kSoundFadeFrames;

// One thing that happens, then the frames rendered before the next.
struct Step {
    enum Kind { Tick, Stop, Choose } kind;
    int framesAfter;
    double receivedHz = 0;    // Tick: 0 before the first arrival
    SoundChoice choice = {};  // Choose
};

constexpr double kEmittedHz = 440 * 40.0 / 30;  // the frequency slider at 30
constexpr SoundChoice kTones{true, true, false};

Step tick(int frames, double receivedHz = 330) {
    return {Step::Tick, frames, receivedHz};
}
Step stop(int frames = 1500) {
    return {Step::Stop, frames};
}
Step choose(SoundChoice choice, int frames) {
    return {Step::Choose, frames, 0, choice};
}

// Ticks every 20 ms for the given number of frames.
std::vector<Step> ticks(int count, double receivedHz = 330) {
    return std::vector<Step>(static_cast<std::size_t>(count),
                             tick(kSoundFramesPerTick, receivedHz));
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
};

// The two channels and, frame by frame, whether each tone should sound (from the events alone)
// and the right tone's pitch.
struct Rendered {
    std::vector<std::int16_t> left, right;
    std::vector<char> leftOn, rightOn;  // the tone's target at each frame
    std::vector<double> rightHz;        // the right tone's pitch at each frame
};

Rendered render(const std::vector<Step>& steps) {
    SoundGenerator generator;
    generator.setChoice(kTones);
    StereoSamples samples;
    Rendered r;
    SoundChoice choice = kTones;
    bool running = false;
    bool arrived = false;
    double rightHz = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Tick:
                generator.tick({.emittedHz = kEmittedHz,
                                .receivedHz = step.receivedHz > 0
                                                  ? std::optional<double>(step.receivedHz)
                                                  : std::nullopt});
                running = true;
                arrived = step.receivedHz > 0;
                if (arrived)
                    rightHz = step.receivedHz;
                break;
            case Step::Stop:
                generator.stop();
                running = false;
                break;
            case Step::Choose:
                generator.setChoice(step.choice);
                choice = step.choice;
                break;
        }
        generator.render(step.framesAfter, samples);
        for (int i = 0; i < step.framesAfter; ++i) {
            r.leftOn.push_back(running && choice.emittedTone);
            r.rightOn.push_back(running && choice.receivedTone && arrived);
            r.rightHz.push_back(rightHz);
        }
    }
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        r.left.push_back(samples[i]);
        r.right.push_back(samples[i + 1]);
    }
    return r;
}

// The tone's level follows a line: up by 1/480 of the amplitude a frame while it should sound,
// from exactly 0, and down by as much after, to exactly 0; no sample lies above it. From one
// sample to the next the sine moves by at most 2 A sin(pi f / rate), the line by its step and
// rounding by one unit.
void checkChannel(const std::vector<std::int16_t>& x, const std::vector<char>& on,
                  const std::vector<double>& hz) {
    ASSERT_EQ(x.size(), on.size());
    int level = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        int bound = level;
        if (on[n]) {
            level = std::min(level + 1, kSoundFadeFrames);
        } else {
            level = std::max(level - 1, 0);
            bound = level;
        }
        ASSERT_LE(std::abs(x[n]), bound * kToneAmplitude / kFade + 0.5)
            << "frame " << n << (on[n] ? ", sounding" : ", silenced") << ", level " << bound;
        if (n + 1 < x.size()) {
            const double f = std::max(hz[n], hz[n + 1]);
            const double allowed =
                2 * kToneAmplitude * std::sin(std::numbers::pi * f / kSoundSampleRate) +
                kToneAmplitude / kFade + 1;
            ASSERT_LE(std::abs(x[n + 1] - x[n]), allowed) << "from frame " << n;
        }
    }
}

TEST(SoundFades, EverySequenceStartsAndStopsThroughZeroWithoutJumps) {
    const SoundChoice leftOnly{true, false, false};
    const SoundChoice none{};
    const Case cases[] = {
        {"start, run, end", ticks(30) + std::vector{stop()}},
        {"start, pause, resume, end",
         ticks(20) + std::vector{stop(2000)} + ticks(20) + std::vector{stop()}},
        {"one step", {tick(kSoundFramesPerTick), stop()}},
        {"three steps in a row",
         {tick(kSoundFramesPerTick), stop(2000), tick(kSoundFramesPerTick), stop(300),
          tick(kSoundFramesPerTick), stop()}},
        {"a stop in the fade-in", {tick(100), stop()}},
        {"a start in the fade-out",
         ticks(10) + std::vector{stop(200)} + ticks(10) + std::vector{stop()}},
        {"the received tone off and on while running",
         ticks(10) + std::vector{choose(leftOnly, 3000), choose(kTones, 3000)} + ticks(5) +
             std::vector{stop()}},
        {"every item off while running, then on",
         ticks(5) + std::vector{choose(none, 2000), choose(kTones, 2000), stop()}},
        {"an item turned on while paused sounds at the next frame",
         ticks(5) + std::vector{stop(), choose(none, 100), choose(kTones, 2000)} + ticks(5) +
             std::vector{stop()}},
        {"the received tone starts at the first arrival",
         ticks(5, 0) + ticks(10) + std::vector{stop()}},
        {"a pitch step as they pass (3520 Hz to 220 Hz)",
         ticks(10, 3520) + ticks(10, 220) + std::vector{stop()}},
        {"a frame 150 ms late: the tones go on",
         ticks(10) + std::vector{tick(7200)} + ticks(10) + std::vector{stop()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rendered r = render(c.steps);
        const std::vector<double> leftHz(r.left.size(), kEmittedHz);
        {
            SCOPED_TRACE("left");
            checkChannel(r.left, r.leftOn, leftHz);
        }
        {
            SCOPED_TRACE("right");
            checkChannel(r.right, r.rightOn, r.rightHz);
        }
        // While a tone should sound it does: no run of silence inside it once it has risen.
        for (const auto& [x, on] :
             {std::pair{&r.left, &r.leftOn}, std::pair{&r.right, &r.rightOn}}) {
            std::size_t zeros = 0;
            std::size_t since = 0;
            for (std::size_t n = 0; n < x->size(); ++n) {
                since = (*on)[n] ? since + 1 : 0;
                zeros = since > kSoundFadeFrames && (*x)[n] == 0 ? zeros + 1 : 0;
                ASSERT_LT(zeros, 3u) << "silence inside a tone at frame " << n;
            }
        }
    }
}

}  // namespace
}  // namespace sonicle2
