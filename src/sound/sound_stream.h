// The sound of the frames as the audio side plays it. The frames publish what they sound, each
// with the time it happened; the audio side, on a thread of its own, turns them into samples,
// and each published change takes effect in the samples kScheduleDelay after its time. Frame n
// of the stream stands for the moment `origin + n / kSoundSampleRate` of the same clock.
//
// So a late or missing frame never means silence: the tones go on at their pitch until the
// next frame. And the delay from a frame to its sound stays the same however the blocks fall,
// as long as the audio side takes each change in within kScheduleDelay of its time.
//
// The audio side may write ahead: what the tones will sound in the coming half second is known
// (they go on at their pitch), so it is written long before it is played, and a change that
// comes later replaces what is written from the change's frame on, as far as that has not yet
// gone to the speakers. The samples are the same as if every change had been known in time.
//
// The latest choice of sounds and whether the frames run are also kept outside the queue of
// changes: should the audio side stop for so long that the queue fills up, those still reach it,
// so the sound always ends in the state the window shows.
//
// Times are seconds on any clock both sides share; the stream reads no clock itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "sound/sound.h"
#include "sound/sound_queue.h"

namespace sonicle2 {

class SoundStream {
  public:
    static constexpr double kScheduleDelay = 0.030;  // s: a request of 20 ms, and 10 ms to spare
    static constexpr double kFrameSeconds =
        static_cast<double>(kSoundFramesPerTick) / kSoundSampleRate;

    // The frames' side (one thread). Each returns false when the audio side has fallen so far
    // behind that the change could not be queued; the latest choice and every stop reach it
    // all the same.
    bool publishTick(double time, const TickSound& sound);
    // A frame sounds for 20 ms: a stop comes no sooner than that after the last tick, so a
    // single step is heard.
    bool publishStop(double time);
    bool publishChoice(double time, const SoundChoice& choice);

    // The audio side (one other thread). Appends `frames` stereo frames that stand for the
    // moment `blockTime` on, after those already written.
    void render(double blockTime, int frames, StereoSamples& out);
    // Writing ahead: takes in every change published so far and writes the stream on to at
    // least frame `end`. Frames before `committed` have gone to the speakers and stay as they
    // are. Appends to `out` the frames from the returned frame on: they replace what was
    // written from there and go on after it (nothing, and the end of what is written, when
    // nothing changed).
    std::int64_t writeAhead(double origin, std::int64_t committed, std::int64_t end,
                            StereoSamples& out);
    // The end of what is written: the frame after the last one.
    std::int64_t written() const { return written_; }
    // The frame in which the last change taken in takes effect.
    std::int64_t lastChangeFrame() const { return lastDue_; }
    // Takes in every change due by `time` without making any sound: while no device plays.
    void catchUp(double time);
    // A device starts: it plays from silence, the tones fade in, and the frames count from 0.
    void startFromSilence();
    // Before the device is changed: from frame `committed` whatever sounds falls to 0 within
    // 10 ms, and the rest of what is written is silence; appended to `out`, which starts at
    // `committed`. The next device fades the tones in again.
    void hush(std::int64_t committed, StereoSamples& out);
    // Whether anything sounds or is chosen to sound: a device is needed.
    bool wanted() const { return head_.choice().any() || !head_.silent(); }

  private:
    struct Change {
        enum class Kind { Tick, Stop, Choice } kind = Kind::Tick;
        double time = 0;
        TickSound sound;
        SoundChoice choice;
    };
    // A change taken in, with the frame it takes effect in.
    struct Scheduled {
        Change change;
        std::int64_t due = 0;
        bool late = false;  // its clicks are left out
    };
    // The generator as it stood at the start of a stretch of frames, and the first change not
    // yet applied to it: where writing starts again when a change comes.
    struct Snapshot {
        std::int64_t frame = 0;
        SoundGenerator generator;
        std::uint64_t nextChange = 0;
    };
    // About 20 s of frames: only an audio side that has stopped altogether fills it.
    static constexpr std::size_t kQueueLength = 1024;
    static constexpr std::int64_t kSnapshotFrames = 480;

    bool push(const Change& change);
    void apply(SoundGenerator& generator, const Change& change, bool late);
    // The changes queued since the last call, scheduled; the frame of the first, or -1.
    std::int64_t takeIn(double origin, std::int64_t committed);
    void schedule(const Change& change, std::int64_t due, std::int64_t committed);
    // Renders from the head's frame to `end`, applying the changes due; frames from `emitFrom`
    // on are appended to `out`.
    void renderTo(std::int64_t end, std::int64_t emitFrom, StereoSamples& out);
    // Sets the head back to the last snapshot at or before `frame`.
    bool rewindTo(std::int64_t frame);
    // Applies every change taken in to the head at once.
    void applyAllScheduled();
    void forget(std::int64_t committed);

    SingleProducerQueue<Change, kQueueLength> changes_;
    double lastTickTime_ = -1e300;  // the frames' side's own
    // The latest choice (bits: emitted tone, received tone, clicks) and whether the frames run,
    // and whether a change found the queue full.
    std::atomic<unsigned> latestChoice_{0};
    std::atomic<bool> framesRun_{false};
    std::atomic<bool> overflowed_{false};

    // The audio side's own.
    SoundGenerator head_;  // as it stands at frame headFrame_
    std::int64_t headFrame_ = 0;
    std::uint64_t headNext_ = 0;  // the first scheduled change not yet applied to the head
    std::int64_t written_ = 0;
    std::int64_t lastDue_ = 0;
    std::deque<Scheduled> scheduled_;
    std::uint64_t firstScheduled_ = 0;  // the number of scheduled_.front()
    std::deque<Snapshot> snapshots_;
    StereoSamples discarded_;
};

}  // namespace sonicle2
