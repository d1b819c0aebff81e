// What the Doppler effect sounds like: the emitted tone in the left channel, the received tone in
// the right one, and a short click in each channel for every pulse marked on that side's chart.
// Sound is made tick by tick, 20 ms of 48 kHz stereo for each frame drawn; nothing sounds while
// no frame is drawn.
//
// The emitted tone is 440 Hz times the emitted frequency in f0. The received tone is the emitted
// one times the Doppler ratio for the side the receiver is on; it starts at the run's first
// arrival (the sound has to reach the receiver first) and steps once, in the tick where the two
// pass each other. The phase runs on through a change of pitch, tones fade in and out over 10 ms,
// and the peak of each channel stays at or below half of full scale.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/simulation.h"

namespace sonicle2 {

inline constexpr int kSoundSampleRate = 48000;
inline constexpr int kSoundFramesPerTick = 960;  // 20 ms
inline constexpr double kToneAtF0 = 440.0;       // Hz

struct SoundChoice {
    bool emittedTone = false;
    bool receivedTone = false;
    bool pulseClicks = false;
    bool any() const { return emittedTone || receivedTone || pulseClicks; }
};

// What one tick sounds.
struct TickSound {
    double emittedHz = 0;
    std::optional<double> receivedHz;  // from the run's first arrival on
    bool emittedClick = false;         // a pulse newly marked on the emitted-pulse chart
    bool receivedClick = false;        // an arrival marked on the received-pulse chart
};

// The tick's sound from what it did, the state after it and the frequency slider's position.
TickSound tickSound(const SimulationState& state, const TickResult& tick, int frequencyPosition);

// Interleaved 16-bit stereo samples: left, right, left, right...
using StereoSamples = std::vector<std::int16_t>;

class SoundGenerator {
  public:
    void setChoice(const SoundChoice& choice) { choice_ = choice; }
    const SoundChoice& choice() const { return choice_; }

    // Appends the tick's 960 stereo frames.
    void renderTick(const TickSound& sound, StereoSamples& out);
    // The frames have stopped: appends the 10 ms in which the tones fade out (nothing when
    // nothing sounds).
    void renderStop(StereoSamples& out);

  private:
    struct Voice {
        double phase = 0;  // in cycles, kept within [0, 1)
        double hz = 0;
        double gain = 0;       // follows the target at 1 / 480 per frame
        double clickAge = -1;  // frames since the click began; below 0: no click
        void render(int frames, double target, std::int16_t* out, int stride);
    };
    void renderFrames(int frames, double leftTarget, double rightTarget, StereoSamples& out);

    SoundChoice choice_;
    Voice left_, right_;
};

}  // namespace sonicle2
