#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/doppler.h"

namespace sonicle2 {
namespace {

constexpr double kToneAmplitude = 0.3;   // of full scale
constexpr double kClickAmplitude = 0.2;  // a tone and a click together stay at 0.5
constexpr int kClickFrames = 144;        // 3 ms
constexpr double kClickHz = 2000;
constexpr double kFullScale = 32767;
constexpr int kReseedFrames = 480;

}  // namespace

TickSound tickSound(const SimulationState& state, const TickResult& tick, int frequencyPosition) {
    TickSound sound;
    sound.emittedHz = kToneAtF0 * emittedFrequencyInF0(frequencyPosition);
    if (state.receivedCount > 0)
        sound.receivedHz =
            sound.emittedHz * receivedFrequencyRatio(state.waveSpeed, state.sourceVelocity,
                                                     state.receiverVelocity, tick.receiverSide);
    sound.emittedClick = tick.newEmittedPulse.has_value();
    sound.receivedClick = !tick.arrivals.empty();
    return sound;
}

int SoundGenerator::Voice::framesToQuiet() const {
    return std::max(fade, clickAge >= 0 ? kClickFrames - clickAge : 0);
}

// Every other sample of `out` from the first on: the tone at its fade's gain and the click (a
// 2 kHz burst under a raised-cosine window). A rising fade uses its gain before the step, a
// falling one after it, so a tone's first and last samples are exactly 0 and each fade takes
// 480 samples.
// The phase moves on by whole stretches since the sine last started again, so that where it
// stands does not depend on how the samples were asked for.
void SoundGenerator::Voice::settlePhase() {
    phase += sinceSeed * (hz / kSoundSampleRate);
    phase -= std::floor(phase);
    sinceSeed = 0;
    reseed = true;
}

void SoundGenerator::Voice::render(int frames, bool on, std::int16_t* out) {
    const double scale = kToneAmplitude * kFullScale / kSoundFadeFrames;
    for (int i = 0; i < frames; ++i) {
        std::int16_t& sample = out[static_cast<std::ptrdiff_t>(2) * i];
        if (quiet(on)) {
            if (!reseed)
                settlePhase();
            sample = 0;
            continue;
        }
        if (reseed || sinceSeed == kReseedFrames) {
            settlePhase();
            const double w = 2 * std::numbers::pi * hz / kSoundSampleRate;
            current = std::sin(2 * std::numbers::pi * phase);
            previous = std::sin(2 * std::numbers::pi * phase - w);
            twiceCos = 2 * std::cos(w);
            reseed = false;
        }
        int gain = fade;
        if (on) {
            fade = std::min(fade + 1, kSoundFadeFrames);
        } else {
            fade = std::max(fade - 1, 0);
            gain = fade;
        }
        double value = scale * gain * current;
        const double next = twiceCos * current - previous;
        previous = current;
        current = next;
        ++sinceSeed;
        if (clickAge >= 0) {
            const double window = std::sin(std::numbers::pi * clickAge / kClickFrames);
            value += kClickAmplitude * kFullScale * window * window *
                     std::sin(2 * std::numbers::pi * kClickHz * clickAge / kSoundSampleRate);
            if (++clickAge >= kClickFrames)
                clickAge = -1;
        }
        sample = static_cast<std::int16_t>(std::lround(value));
    }
}

void SoundGenerator::tick(const TickSound& sound) {
    running_ = true;
    if (left_.hz != sound.emittedHz) {
        left_.settlePhase();
        left_.hz = sound.emittedHz;
    }
    receivedKnown_ = sound.receivedHz.has_value();
    if (sound.receivedHz && right_.hz != *sound.receivedHz) {
        right_.settlePhase();
        right_.hz = *sound.receivedHz;
    }
    if (choice_.pulseClicks && sound.emittedClick)
        left_.clickAge = 0;
    if (choice_.pulseClicks && sound.receivedClick)
        right_.clickAge = 0;
}

bool SoundGenerator::changedBy(const TickSound& sound) const {
    return !running_ || left_.hz != sound.emittedHz ||
           receivedKnown_ != sound.receivedHz.has_value() ||
           (sound.receivedHz && right_.hz != *sound.receivedHz) ||
           (choice_.pulseClicks && (sound.emittedClick || sound.receivedClick));
}

void SoundGenerator::stop() {
    running_ = false;
}

bool SoundGenerator::silent() const {
    return left_.quiet(leftOn()) && right_.quiet(rightOn());
}

void SoundGenerator::render(int frames, StereoSamples& out) {
    if (frames <= 0)
        return;
    const std::size_t first = out.size();
    out.resize(first + 2 * static_cast<std::size_t>(frames));
    left_.render(frames, leftOn(), out.data() + first);
    right_.render(frames, rightOn(), out.data() + first + 1);
}

void SoundGenerator::startFromSilence() {
    for (Voice* voice : {&left_, &right_}) {
        voice->settlePhase();
        voice->fade = 0;
        voice->clickAge = -1;
    }
}

void SoundGenerator::renderHush(StereoSamples& out) {
    hushed_ = true;
    render(std::max(left_.framesToQuiet(), right_.framesToQuiet()), out);
    hushed_ = false;
}

void SoundGenerator::renderTick(const TickSound& sound, StereoSamples& out) {
    tick(sound);
    render(kSoundFramesPerTick, out);
}

void SoundGenerator::renderStop(StereoSamples& out) {
    stop();
    render(std::max(left_.framesToQuiet(), right_.framesToQuiet()), out);
}

}  // namespace sonicle2
