#include "sound/sound_stream.h"

#include <algorithm>
#include <cmath>

namespace sonicle2 {
namespace {

// Changes taken in but not yet played: beyond this many the rest wait in the queue.
constexpr std::size_t kMostScheduled = 4096;

unsigned choiceBits(const SoundChoice& choice) {
    return (choice.emittedTone ? 1U : 0U) | (choice.receivedTone ? 2U : 0U) |
           (choice.pulseClicks ? 4U : 0U);
}

SoundChoice choiceOf(unsigned bits) {
    return {(bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0};
}

}  // namespace

bool SoundStream::push(const Change& change) {
    if (changes_.push(change))
        return true;
    overflowed_ = true;
    return false;
}

bool SoundStream::publishTick(double time, const TickSound& sound) {
    lastTickTime_ = time;
    framesRun_ = true;
    return push({Change::Kind::Tick, time, sound, {}});
}

bool SoundStream::publishStop(double time) {
    framesRun_ = false;
    return push({Change::Kind::Stop, std::max(time, lastTickTime_ + kFrameSeconds), {}, {}});
}

bool SoundStream::publishChoice(double time, const SoundChoice& choice) {
    latestChoice_ = choiceBits(choice);
    return push({Change::Kind::Choice, time, {}, choice});
}

// A click or a boom more than a frame late (a device just opened, an audio side held up) is
// left out rather than heard out of place; the tones' state is taken in all the same.
void SoundStream::apply(SoundGenerator& generator, const Change& change, bool late) {
    switch (change.kind) {
        case Change::Kind::Tick: {
            TickSound sound = change.sound;
            if (late)
                sound.emittedClick = sound.receivedClick = sound.boom = false;
            generator.tick(sound);
            break;
        }
        case Change::Kind::Stop:
            generator.stop();
            break;
        case Change::Kind::Choice:
            generator.setChoice(change.choice);
            break;
    }
}

// A change due before the frames that can still change, or before the one taken in before it,
// takes effect there.
void SoundStream::schedule(const Change& change, std::int64_t due, std::int64_t committed) {
    const bool late = due < committed - kSoundFramesPerTick;
    lastDue_ = std::max({due, committed, lastDue_});
    scheduled_.push_back({change, lastDue_, late});
}

std::int64_t SoundStream::takeIn(double origin, std::int64_t committed) {
    std::int64_t first = -1;
    const auto note = [&] {
        if (first < 0)
            first = lastDue_;
    };
    while (const Change* change = changes_.front()) {
        if (scheduled_.size() >= kMostScheduled)
            return first;
        // A tick that changes nothing of what the head sounds with every change applied is
        // left out: nothing is written again for it.
        if (change->kind == Change::Kind::Tick &&
            headNext_ == firstScheduled_ + scheduled_.size() && !head_.changedBy(change->sound)) {
            changes_.pop();
            continue;
        }
        schedule(*change, std::llround((change->time + kScheduleDelay - origin) * kSoundSampleRate),
                 committed);
        note();
        changes_.pop();
    }
    // The queue was full: what it could not take is the latest choice and whether the frames
    // run, which hold now.
    if (overflowed_.exchange(false)) {
        schedule({Change::Kind::Choice, 0, {}, choiceOf(latestChoice_)}, committed, committed);
        note();
        if (!framesRun_)
            schedule({Change::Kind::Stop, 0, {}, {}}, committed, committed);
    }
    return first;
}

void SoundStream::renderTo(std::int64_t end, std::int64_t emitFrom, StereoSamples& out) {
    const auto emit = [&](std::int64_t frames) {
        const std::int64_t hidden = std::clamp<std::int64_t>(emitFrom - headFrame_, 0, frames);
        if (hidden > 0) {
            discarded_.clear();
            head_.render(static_cast<int>(hidden), discarded_);
        }
        head_.render(static_cast<int>(frames - hidden), out);
        headFrame_ += frames;
    };
    while (headFrame_ < end) {
        if (headFrame_ % kSnapshotFrames == 0 &&
            (snapshots_.empty() || snapshots_.back().frame < headFrame_))
            snapshots_.push_back({headFrame_, head_, headNext_});
        const std::int64_t stop =
            std::min(end, (headFrame_ / kSnapshotFrames + 1) * kSnapshotFrames);
        while (headNext_ < firstScheduled_ + scheduled_.size()) {
            const Scheduled& next = scheduled_[headNext_ - firstScheduled_];
            if (next.due >= stop)
                break;
            emit(std::max(headFrame_, next.due) - headFrame_);
            apply(head_, next.change, next.late);
            ++headNext_;
        }
        emit(stop - headFrame_);
    }
}

bool SoundStream::rewindTo(std::int64_t frame) {
    while (!snapshots_.empty() && snapshots_.back().frame > frame)
        snapshots_.pop_back();
    if (snapshots_.empty())
        return false;
    const Snapshot& from = snapshots_.back();
    head_ = from.generator;
    headFrame_ = from.frame;
    headNext_ = from.nextChange;
    return true;
}

// What has gone to the speakers is never written again: only the last snapshot before it, and
// the changes after that one, are kept.
void SoundStream::forget(std::int64_t committed) {
    while (snapshots_.size() >= 2 && snapshots_[1].frame <= committed)
        snapshots_.pop_front();
    const std::uint64_t keepFrom = snapshots_.empty() ? headNext_ : snapshots_.front().nextChange;
    while (firstScheduled_ < keepFrom) {
        scheduled_.pop_front();
        ++firstScheduled_;
    }
}

std::int64_t SoundStream::writeAhead(double origin, std::int64_t committed, std::int64_t end,
                                     StereoSamples& out) {
    const std::int64_t changed = takeIn(origin, committed);
    std::int64_t from = written_;
    if (changed >= 0 && changed < written_ && rewindTo(changed))
        from = changed;
    from = std::max(from, committed);
    const std::int64_t last = std::max({end, written_, from});
    renderTo(last, from, out);
    written_ = last;
    forget(committed);
    return from;
}

void SoundStream::render(double blockTime, int frames, StereoSamples& out) {
    writeAhead(blockTime - static_cast<double>(written_) / kSoundSampleRate, written_,
               written_ + frames, out);
}

void SoundStream::applyAllScheduled() {
    for (; headNext_ < firstScheduled_ + scheduled_.size(); ++headNext_) {
        const Scheduled& next = scheduled_[headNext_ - firstScheduled_];
        apply(head_, next.change, true);
    }
    scheduled_.clear();
    firstScheduled_ = headNext_;
    snapshots_.clear();
}

void SoundStream::catchUp(double time) {
    applyAllScheduled();
    while (const Change* change = changes_.front()) {
        if (change->time + kScheduleDelay > time)
            return;
        apply(head_, *change, true);
        changes_.pop();
    }
    if (overflowed_.exchange(false)) {
        head_.setChoice(choiceOf(latestChoice_));
        if (!framesRun_)
            head_.stop();
    }
}

void SoundStream::startFromSilence() {
    applyAllScheduled();
    head_.startFromSilence();
    headFrame_ = written_ = lastDue_ = 0;
}

void SoundStream::hush(std::int64_t committed, StereoSamples& out) {
    rewindTo(committed);
    renderTo(committed, committed, out);
    const std::size_t start = out.size();
    head_.renderHush(out);
    const auto hushed = static_cast<std::int64_t>((out.size() - start) / 2);
    const std::int64_t end = std::max(written_, committed + hushed);
    out.resize(start + static_cast<std::size_t>(2 * (end - committed)), 0);
    applyAllScheduled();
    headFrame_ = written_ = end;
}

}  // namespace sonicle2
