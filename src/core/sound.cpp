#include "core/sound.h"

#include <cmath>
#include <numbers>

#include "core/doppler.h"

namespace sonicle2 {
namespace {

constexpr double kToneAmplitude = 0.3;   // of full scale
constexpr double kClickAmplitude = 0.2;  // a tone and a click together stay at 0.5
constexpr double kFadeFrames = 480;      // 10 ms
constexpr double kClickFrames = 144;     // 3 ms
constexpr double kClickHz = 2000;
constexpr double kFullScale = 32767;

}  // namespace

TickSound tickSound(const SimulationState& state, const TickResult& tick, int frequencyPosition) {
    TickSound sound;
    sound.emittedHz = kToneAtF0 * emittedFrequencyInF0(frequencyPosition);
    if (state.receivedCount > 0)
        sound.receivedHz =
            sound.emittedHz * receivedFrequencyRatio(state.waveSpeed, state.sourceVelocity,
                                                     state.receiverVelocity, tick.receiverSide);
    sound.emittedClick = tick.newEmittedPulse.has_value();
    sound.receivedClick = tick.arrival.has_value();
    return sound;
}

// A block of one channel, every `stride`-th sample from `out` on: its tone at the current gain,
// moved one step a sample toward the target, and its click (a 2 kHz burst under a raised-cosine
// window). Within a block the sine follows the recurrence sin(x + w) = 2 cos(w) sin(x) -
// sin(x - w) from the block's exact phase, so a block costs two sines, not one a sample; the
// phase itself is carried from block to block in whole cycles.
void SoundGenerator::Voice::render(int frames, double target, std::int16_t* out, int stride) {
    const double step = kToneAmplitude / kFadeFrames;
    const double w = 2 * std::numbers::pi * hz / kSoundSampleRate;
    const double twiceCos = 2 * std::cos(w);
    const bool sounding = gain > 0 || target > 0;
    double current = std::sin(2 * std::numbers::pi * phase);
    double previous = std::sin(2 * std::numbers::pi * phase - w);
    for (int i = 0; i < frames; ++i) {
        if (gain < target)
            gain = std::min(gain + step, target);
        else if (gain > target)
            gain = std::max(gain - step, target);
        double value = gain > 0 ? gain * current : 0;
        const double next = twiceCos * current - previous;
        previous = current;
        current = next;
        if (clickAge >= 0) {
            const double window = std::sin(std::numbers::pi * clickAge / kClickFrames);
            value += kClickAmplitude * window * window *
                     std::sin(2 * std::numbers::pi * kClickHz * clickAge / kSoundSampleRate);
            if (++clickAge >= kClickFrames)
                clickAge = -1;
        }
        out[static_cast<std::ptrdiff_t>(i) * stride] =
            static_cast<std::int16_t>(std::lround(value * kFullScale));
    }
    if (sounding) {
        phase += frames * (hz / kSoundSampleRate);
        phase -= std::floor(phase);
    }
}

void SoundGenerator::renderFrames(int frames, double leftTarget, double rightTarget,
                                  StereoSamples& out) {
    const std::size_t first = out.size();
    out.resize(first + 2 * static_cast<std::size_t>(frames));
    left_.render(frames, leftTarget, out.data() + first, 2);
    right_.render(frames, rightTarget, out.data() + first + 1, 2);
}

void SoundGenerator::renderTick(const TickSound& sound, StereoSamples& out) {
    left_.hz = sound.emittedHz;
    const bool receivedSounds = choice_.receivedTone && sound.receivedHz.has_value();
    if (sound.receivedHz)
        right_.hz = *sound.receivedHz;
    if (choice_.pulseClicks && sound.emittedClick)
        left_.clickAge = 0;
    if (choice_.pulseClicks && sound.receivedClick)
        right_.clickAge = 0;
    renderFrames(kSoundFramesPerTick, choice_.emittedTone ? kToneAmplitude : 0,
                 receivedSounds ? kToneAmplitude : 0, out);
}

void SoundGenerator::renderStop(StereoSamples& out) {
    if (left_.gain == 0 && right_.gain == 0 && left_.clickAge < 0 && right_.clickAge < 0)
        return;
    renderFrames(static_cast<int>(kFadeFrames), 0, 0, out);
    // 480 steps of the fade may leave a rounding's worth of gain: the tones are silent now.
    left_.gain = right_.gain = 0;
    left_.clickAge = right_.clickAge = -1;
}

}  // namespace sonicle2
