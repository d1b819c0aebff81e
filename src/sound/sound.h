// What the Doppler effect sounds like: the emitted tone in the left channel, the received tone in
// the right one, and a short click in each channel for every pulse marked on that side's chart.
// 48 kHz stereo; one frame drawn stands for 20 ms of sound.
//
// The emitted tone is 440 Hz times the emitted frequency in f0. The received tone is the emitted
// one times the Doppler ratio for the side the receiver is on; it starts at the run's first
// arrival (the sound has to reach the receiver first) and steps once, in the tick where the two
// pass each other. The phase runs on through a change of pitch, and the peak of each channel
// stays at or below half of full scale.
//
// The generator sounds continuously from the last frame it was told of: a tone goes on at its
// pitch until the frames stop or the tone is turned off, however long the next frame takes.
// Every start of a tone rises from exactly 0 over 10 ms, and every stop falls to exactly 0 over
// 10 ms. Its output does not depend on how it is cut into blocks, so the trace tool's file (a
// tick, then its 20 ms) and the window's sound (blocks as the device asks for them) are the same
// samples.
//
// Faster than sound (a mover at or above the wave speed) the received tone is two: the pulses
// emitted before the pass and those emitted from it on reach the receiver as two streams, each
// at its own rate, and each is heard as a tone of its own from the stream's first arrival for
// as long as its pulses keep coming. The pulses piled up by a source at or above the wave speed
// reach the receiver at the pass (or, sent ahead of the source, a frame or two before it) and are
// heard as a boom: a burst of low noise that rises in 4 ms and dies away within 350 ms, the same
// samples every time. Two tones, a click and a boom together can take the right channel above
// half of full scale; no sample goes beyond full scale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/simulation.h"

namespace sonicle2 {

inline constexpr int kSoundSampleRate = 48000;
inline constexpr int kSoundFramesPerTick = 960;  // 20 ms
inline constexpr int kSoundFadeFrames = 480;     // 10 ms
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
    // Faster than sound, in place of receivedHz: the tone of each stream while its pulses come.
    std::optional<double> beforePassHz = std::nullopt;  // the pulses emitted before the pass
    std::optional<double> afterPassHz = std::nullopt;   // the pulses emitted from the pass on
    // The pass of a source at or above the wave speed: the pulses it piled up arrive.
    bool boom = false;
};

// The tick's sound from what it did, the state after it and the frequency slider's position.
TickSound tickSound(const SimulationState& state, const TickResult& tick, int frequencyPosition);

// What each frame of a run sounds, frame after frame. Slower than sound it is tickSound(); at
// or above the wave speed it keeps, from frame to frame, what the two streams' tones need (when
// each stream's last pulse came) and whether the run's boom has come. A stream's tone sounds from
// its first arrival until its next pulse is overdue: more than one interval of the stream's
// formula, and two frames to spare, after the last. A tone beyond what the samples can carry (half
// the sample rate) is left out.
class RunSound {
  public:
    // The frame `tick` just composed, `state` the state after it. A frame showing simTime 0
    // begins a new run.
    TickSound next(const SimulationState& state, const TickResult& tick, int frequencyPosition);

  private:
    struct Stream {
        bool begun = false;
        double lastArrival = 0;  // the frameTime of its latest arrival
    };
    std::array<Stream, 2> streams_;  // indexed by PassStream
    ReceiverSide startSide_ = ReceiverSide::RightOfSource;
    bool boomed_ = false;  // this run's boom has come
};

// Interleaved 16-bit stereo samples: left, right, left, right...
using StereoSamples = std::vector<std::int16_t>;

class SoundGenerator {
  public:
    SoundGenerator();

    // Tones turned on fade in (while the frames run), tones turned off fade out; a click under
    // way plays to its end.
    void setChoice(const SoundChoice& choice) { choice_ = choice; }
    const SoundChoice& choice() const { return choice_; }

    // A frame drawn: the frames run, the tones take its pitch, and its clicks start.
    void tick(const TickSound& sound);
    // The frames have stopped: the tones fade out.
    void stop();
    // Appends `frames` stereo frames.
    void render(int frames, StereoSamples& out);
    // Nothing sounds, and nothing will until a tick or a choice.
    bool silent() const;
    // Whether the frames run (a tick came after the last stop).
    bool running() const { return running_; }
    // Whether tick(sound) would change anything now: a tick of running frames at the same
    // pitches and with no click to start leaves every sample as it is.
    bool changedBy(const TickSound& sound) const;
    // A device that starts plays from silence: whatever sounded is gone, and the tones that
    // should sound fade in from the next frame rendered.
    void startFromSilence();
    // Appends the 10 ms in which whatever sounds falls to 0, the frames and the choice staying
    // as they are: the next frame rendered fades the tones in again.
    void renderHush(StereoSamples& out);

    // One frame's sound as the trace tool writes it: the tick, then its 20 ms.
    void renderTick(const TickSound& sound, StereoSamples& out);
    // The stop, then the frames in which its fade-out and any click end (none when nothing
    // sounds).
    void renderStop(StereoSamples& out);

  private:
    struct Voice {
        double amplitude = 0;  // of full scale
        double hz = 0;
        double phase = 0;   // in cycles, within [0, 1)
        int fade = 0;       // 0 silent .. kSoundFadeFrames full
        int clickAge = -1;  // frames since the click began; below 0: no click
        // The sine follows sin(x + w) = 2 cos(w) sin(x) - sin(x - w), started again from the
        // phase every 10 ms and at every change of pitch.
        bool reseed = true;
        int sinceSeed = 0;
        double current = 0;  // sin(2 pi phase)
        double previous = 0;
        double twiceCos = 0;
        bool quiet(bool on) const { return !on && fade == 0 && clickAge < 0; }
        int framesToQuiet() const;
        void settlePhase();
        // Adds its samples to `out`; nothing while quiet.
        void render(int frames, bool on, double* out);
    };
    // The pass's noise burst: deterministic noise through two low passes, under its envelope.
    struct Boom {
        int age = -1;       // frames since it began; below 0: none
        int hushLeft = -1;  // hushed: frames left of its fall to 0; below 0: not hushed
        std::uint32_t noise = 0;
        double low1 = 0;
        double low2 = 0;
        void begin();
        int framesToQuiet() const;
        void render(int frames, double* out);
    };
    static void renderChannel(int frames, std::int16_t* out, const double* values);
    bool leftOn() const { return running_ && !hushed_ && choice_.emittedTone; }
    bool rightOn() const { return running_ && !hushed_ && choice_.receivedTone && receivedKnown_; }
    bool streamOn(bool known) const {
        return running_ && !hushed_ && choice_.receivedTone && known;
    }
    int framesToQuiet() const;

    SoundChoice choice_;
    bool running_ = false;
    bool receivedKnown_ = false;  // the run's first arrival has come
    bool beforePassKnown_ = false;
    bool afterPassKnown_ = false;
    bool hushed_ = false;
    Voice left_, right_, beforePass_, afterPass_;
    Boom boom_;
};

}  // namespace sonicle2
