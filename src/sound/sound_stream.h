// The sound of the frames as the audio side plays it. The frames publish what they sound, each
// with the time it happened; the audio side, on a thread of its own, asks for blocks of samples
// whenever its device needs them, and each published change takes effect in the samples
// kScheduleDelay after its time. A block stands for a stretch of the same clock: its first
// sample is the sound of the moment `blockTime`.
//
// So a late or missing frame never means silence: the tones go on at their pitch until the
// next frame. And the delay from a frame to its sound stays the same however the blocks fall,
// as long as the audio side asks for each block within kScheduleDelay of its time.
//
// Times are seconds on any clock both sides share; the stream reads no clock itself.
#pragma once

#include <cstddef>

#include "sound/sound.h"
#include "sound/sound_queue.h"

namespace sonicle2 {

class SoundStream {
  public:
    static constexpr double kScheduleDelay = 0.030;  // s: a request of 20 ms, and 10 ms to spare
    static constexpr double kFrameSeconds =
        static_cast<double>(kSoundFramesPerTick) / kSoundSampleRate;

    // The frames' side (one thread). Each returns false when the audio side has fallen so far
    // behind that the change could not be queued.
    bool publishTick(double time, const TickSound& sound);
    // A frame sounds for 20 ms: a stop comes no sooner than that after the last tick, so a
    // single step is heard.
    bool publishStop(double time);
    bool publishChoice(double time, const SoundChoice& choice);

    // The audio side (one other thread). Appends `frames` stereo frames that stand for the
    // moment `blockTime` on.
    void render(double blockTime, int frames, StereoSamples& out);
    // Takes in every change due by `time` without making any sound: while no device plays.
    void catchUp(double time);
    // A device starts: it plays from silence, and the tones fade in.
    void startFromSilence() { generator_.startFromSilence(); }
    // The tones fall to 0 over 10 ms (appended), before the device is changed; the next block
    // fades them in again.
    void renderHush(StereoSamples& out) { generator_.renderHush(out); }
    // Whether anything sounds or is chosen to sound: a device is needed.
    bool wanted() const { return generator_.choice().any() || !generator_.silent(); }

  private:
    struct Change {
        enum class Kind { Tick, Stop, Choice } kind = Kind::Tick;
        double time = 0;
        TickSound sound;
        SoundChoice choice;
    };
    // About 20 s of frames: only an audio side that has stopped altogether fills it.
    static constexpr std::size_t kQueueLength = 1024;

    void apply(const Change& change, bool late);

    SingleProducerQueue<Change, kQueueLength> changes_;
    double lastTickTime_ = -1e300;  // the frames' side's own
    SoundGenerator generator_;      // the audio side's own
};

}  // namespace sonicle2
