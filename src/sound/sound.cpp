#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "model/doppler.h"

namespace sonicle2 {
namespace {

constexpr double kToneAmplitude = 0.3;   // of full scale
constexpr double kClickAmplitude = 0.2;  // a tone and a click together stay at 0.5
constexpr int kClickFrames = 144;        // 3 ms
constexpr double kClickHz = 2000;
constexpr double kFullScale = 32767;
constexpr int kReseedFrames = 480;
// Faster than sound two tones share the right channel: each at half of the single one's
// amplitude, so that with a click they stay at 0.5 as well.
constexpr double kStreamToneAmplitude = kToneAmplitude / 2;
// The boom: 4 ms up, then a cubic fall to exactly 0 at 350 ms; its noise (uniform, full scale)
// through two one-pole low passes, which leave it mostly below some 500 Hz, at a gain that
// brings its loudest moments near 0.3 of full scale.
constexpr int kBoomAttackFrames = 192;
constexpr int kBoomFrames = 16800;
constexpr double kBoomLowPass = 0.06;
constexpr double kBoomGain = 1.6;
constexpr std::uint32_t kBoomSeed = 0x2545F491;
// The samples a block is worked out in before they are rounded.
constexpr int kChunkFrames = 256;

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

namespace {

bool atOrAboveWaveSpeed(const SimulationState& state) {
    return std::fabs(state.sourceVelocity) >= state.waveSpeed ||
           std::fabs(state.receiverVelocity) >= state.waveSpeed;
}

ReceiverSide otherSide(ReceiverSide side) {
    return side == ReceiverSide::RightOfSource ? ReceiverSide::LeftOfSource
                                               : ReceiverSide::RightOfSource;
}

}  // namespace

TickSound RunSound::next(const SimulationState& state, const TickResult& tick,
                         int frequencyPosition) {
    if (tick.frameTime == 0) {
        streams_ = {};
        startSide_ = tick.receiverSide;
        boomed_ = false;
    }
    for (const Arrival& arrival : tick.arrivals) {
        Stream& stream = streams_[static_cast<std::size_t>(arrival.stream)];
        stream.begun = true;
        stream.lastArrival = tick.frameTime;
    }
    TickSound sound = tickSound(state, tick, frequencyPosition);
    if (!atOrAboveWaveSpeed(state))
        return sound;

    // The pulses emitted before the pass travel towards the side the receiver started on, those
    // emitted from the pass on towards the other; each stream comes at the formula's rate for
    // its side, reversed (a negative ratio) where the source outruns its pulses.
    sound.receivedHz.reset();
    // The boom: the pulses the source has piled up reach the receiver. A source that outruns
    // its pulses towards the receiver sends them ahead of it, latest first, and the first of
    // them may arrive a frame or two before the frame that shows the pass; otherwise the pile
    // comes with the source itself, at the pass. Once a run.
    const double towardsStartSide =
        startSide_ == ReceiverSide::RightOfSource ? state.sourceVelocity : -state.sourceVelocity;
    const bool pileArrives =
        towardsStartSide >= state.waveSpeed &&
        std::any_of(tick.arrivals.begin(), tick.arrivals.end(),
                    [](const Arrival& a) { return a.stream == PassStream::EmittedBeforePass; });
    if (!boomed_ && std::fabs(state.sourceVelocity) >= state.waveSpeed &&
        (tick.pass || pileArrives)) {
        sound.boom = true;
        boomed_ = true;
    }
    const auto streamHz = [&](PassStream which, ReceiverSide side) -> std::optional<double> {
        const Stream& stream = streams_[static_cast<std::size_t>(which)];
        if (!stream.begun)
            return std::nullopt;
        const double ratio = std::fabs(receivedFrequencyRatio(state.waveSpeed, state.sourceVelocity,
                                                              state.receiverVelocity, side));
        const double hz = sound.emittedHz * ratio;
        if (!(hz > 0 && hz < kSoundSampleRate / 2.0))
            return std::nullopt;
        const double interval = state.pulsePeriod / ratio;
        if (tick.frameTime - stream.lastArrival > interval + 2 * state.timeStep)
            return std::nullopt;
        return hz;
    };
    sound.beforePassHz = streamHz(PassStream::EmittedBeforePass, startSide_);
    sound.afterPassHz = streamHz(PassStream::EmittedAfterPass, otherSide(startSide_));
    return sound;
}

SoundGenerator::SoundGenerator() {
    left_.amplitude = right_.amplitude = kToneAmplitude;
    beforePass_.amplitude = afterPass_.amplitude = kStreamToneAmplitude;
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

void SoundGenerator::Voice::render(int frames, bool on, double* out) {
    const double scale = amplitude * kFullScale / kSoundFadeFrames;
    int i = 0;
    while (i < frames) {
        // A quiet voice stays quiet until the next tick or choice.
        if (quiet(on)) {
            if (!reseed)
                settlePhase();
            return;
        }
        if (reseed || sinceSeed == kReseedFrames) {
            settlePhase();
            const double w = 2 * std::numbers::pi * hz / kSoundSampleRate;
            current = std::sin(2 * std::numbers::pi * phase);
            previous = std::sin(2 * std::numbers::pi * phase - w);
            twiceCos = 2 * std::cos(w);
            reseed = false;
        }
        // Up to the next start of the sine, the state in locals.
        const int end = std::min(frames, i + (kReseedFrames - sinceSeed));
        const int begin = i;
        double now = current;
        double before = previous;
        int level = fade;
        int click = clickAge;
        for (; i < end && (on || level > 0 || click >= 0); ++i) {
            int gain = level;
            if (on) {
                level = std::min(level + 1, kSoundFadeFrames);
            } else {
                level = std::max(level - 1, 0);
                gain = level;
            }
            double value = scale * gain * now;
            const double next = twiceCos * now - before;
            before = now;
            now = next;
            if (click >= 0) {
                const double window = std::sin(std::numbers::pi * click / kClickFrames);
                value += kClickAmplitude * kFullScale * window * window *
                         std::sin(2 * std::numbers::pi * kClickHz * click / kSoundSampleRate);
                if (++click >= kClickFrames)
                    click = -1;
            }
            out[i] += value;
        }
        sinceSeed += i - begin;
        current = now;
        previous = before;
        fade = level;
        clickAge = click;
    }
}

void SoundGenerator::Boom::begin() {
    age = 0;
    hushLeft = -1;
    noise = kBoomSeed;
    low1 = low2 = 0;
}

int SoundGenerator::Boom::framesToQuiet() const {
    if (age < 0)
        return 0;
    return hushLeft >= 0 ? hushLeft : kBoomFrames - age;
}

void SoundGenerator::Boom::render(int frames, double* out) {
    for (int i = 0; i < frames && age >= 0; ++i) {
        // xorshift32: the same noise for every boom, however the samples are asked for.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double white = static_cast<double>(noise) / 2147483648.0 - 1;
        low1 += kBoomLowPass * (white - low1);
        low2 += kBoomLowPass * (low1 - low2);
        double envelope = 0;
        if (age < kBoomAttackFrames) {
            const double rise = std::sin(std::numbers::pi / 2 * age / kBoomAttackFrames);
            envelope = rise * rise;
        } else {
            const double fall =
                static_cast<double>(kBoomFrames - age) / (kBoomFrames - kBoomAttackFrames);
            envelope = fall * fall * fall;
        }
        if (hushLeft >= 0) {
            envelope *= static_cast<double>(hushLeft) / kSoundFadeFrames;
            --hushLeft;
        }
        out[i] += kBoomGain * kFullScale * envelope * low2;
        if (++age >= kBoomFrames || hushLeft == 0)
            age = -1;
    }
}

// Every other sample of `out` from the first on, rounded and held to full scale.
void SoundGenerator::renderChannel(int frames, std::int16_t* out, const double* values) {
    for (int i = 0; i < frames; ++i)
        out[static_cast<std::ptrdiff_t>(2) * i] =
            static_cast<std::int16_t>(std::clamp<long>(std::lround(values[i]), -32767, 32767));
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
    for (auto [voice, hz, known] : {std::tuple{&beforePass_, sound.beforePassHz, &beforePassKnown_},
                                    std::tuple{&afterPass_, sound.afterPassHz, &afterPassKnown_}}) {
        *known = hz.has_value();
        if (hz && voice->hz != *hz) {
            voice->settlePhase();
            voice->hz = *hz;
        }
    }
    if (choice_.receivedTone && sound.boom)
        boom_.begin();
    if (choice_.pulseClicks && sound.emittedClick)
        left_.clickAge = 0;
    if (choice_.pulseClicks && sound.receivedClick)
        right_.clickAge = 0;
}

bool SoundGenerator::changedBy(const TickSound& sound) const {
    return !running_ || left_.hz != sound.emittedHz ||
           receivedKnown_ != sound.receivedHz.has_value() ||
           (sound.receivedHz && right_.hz != *sound.receivedHz) ||
           beforePassKnown_ != sound.beforePassHz.has_value() ||
           (sound.beforePassHz && beforePass_.hz != *sound.beforePassHz) ||
           afterPassKnown_ != sound.afterPassHz.has_value() ||
           (sound.afterPassHz && afterPass_.hz != *sound.afterPassHz) ||
           (choice_.receivedTone && sound.boom) ||
           (choice_.pulseClicks && (sound.emittedClick || sound.receivedClick));
}

void SoundGenerator::stop() {
    running_ = false;
}

bool SoundGenerator::silent() const {
    return left_.quiet(leftOn()) && right_.quiet(rightOn()) &&
           beforePass_.quiet(streamOn(beforePassKnown_)) &&
           afterPass_.quiet(streamOn(afterPassKnown_)) && boom_.age < 0;
}

int SoundGenerator::framesToQuiet() const {
    return std::max({left_.framesToQuiet(), right_.framesToQuiet(), beforePass_.framesToQuiet(),
                     afterPass_.framesToQuiet(), boom_.framesToQuiet()});
}

// Each channel is worked out a stretch at a time as the sum of what sounds in it, then rounded.
void SoundGenerator::render(int frames, StereoSamples& out) {
    if (frames <= 0)
        return;
    const std::size_t first = out.size();
    out.resize(first + 2 * static_cast<std::size_t>(frames));
    std::array<double, kChunkFrames> left{};
    std::array<double, kChunkFrames> right{};
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int n = std::min(kChunkFrames, frames - done);
        std::fill_n(left.begin(), n, 0.0);
        std::fill_n(right.begin(), n, 0.0);
        left_.render(n, leftOn(), left.data());
        right_.render(n, rightOn(), right.data());
        beforePass_.render(n, streamOn(beforePassKnown_), right.data());
        afterPass_.render(n, streamOn(afterPassKnown_), right.data());
        boom_.render(n, right.data());
        std::int16_t* at = out.data() + first + 2 * static_cast<std::size_t>(done);
        renderChannel(n, at, left.data());
        renderChannel(n, at + 1, right.data());
    }
}

void SoundGenerator::startFromSilence() {
    for (Voice* voice : {&left_, &right_, &beforePass_, &afterPass_}) {
        voice->settlePhase();
        voice->fade = 0;
        voice->clickAge = -1;
    }
    boom_.age = -1;
}

void SoundGenerator::renderHush(StereoSamples& out) {
    hushed_ = true;
    if (boom_.age >= 0 && boom_.hushLeft < 0)
        boom_.hushLeft = kSoundFadeFrames;
    render(framesToQuiet(), out);
    hushed_ = false;
}

void SoundGenerator::renderTick(const TickSound& sound, StereoSamples& out) {
    tick(sound);
    render(kSoundFramesPerTick, out);
}

void SoundGenerator::renderStop(StereoSamples& out) {
    stop();
    render(framesToQuiet(), out);
}

}  // namespace sonicle2
