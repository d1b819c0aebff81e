#include "sound/sound_stream.h"

#include <algorithm>
#include <cmath>

namespace sonicle2 {

bool SoundStream::publishTick(double time, const TickSound& sound) {
    lastTickTime_ = time;
    return changes_.push({Change::Kind::Tick, time, sound, {}});
}

bool SoundStream::publishStop(double time) {
    return changes_.push(
        {Change::Kind::Stop, std::max(time, lastTickTime_ + kFrameSeconds), {}, {}});
}

bool SoundStream::publishChoice(double time, const SoundChoice& choice) {
    return changes_.push({Change::Kind::Choice, time, {}, choice});
}

// A click more than a frame late (a device just opened, an audio side held up) is left out
// rather than heard out of place; the tones' state is taken in all the same.
void SoundStream::apply(const Change& change, bool late) {
    switch (change.kind) {
        case Change::Kind::Tick: {
            TickSound sound = change.sound;
            if (late)
                sound.emittedClick = sound.receivedClick = false;
            generator_.tick(sound);
            break;
        }
        case Change::Kind::Stop:
            generator_.stop();
            break;
        case Change::Kind::Choice:
            generator_.setChoice(change.choice);
            break;
    }
}

void SoundStream::render(double blockTime, int frames, StereoSamples& out) {
    int done = 0;
    while (const Change* change = changes_.front()) {
        const double due =
            std::round((change->time + kScheduleDelay - blockTime) * kSoundSampleRate);
        if (due >= frames)
            break;
        const int at = std::max(done, static_cast<int>(due));
        generator_.render(at - done, out);
        done = at;
        apply(*change, due < -kSoundFramesPerTick);
        changes_.pop();
    }
    generator_.render(frames - done, out);
}

void SoundStream::catchUp(double time) {
    while (const Change* change = changes_.front()) {
        if (change->time + kScheduleDelay > time)
            break;
        apply(*change, true);
        changes_.pop();
    }
}

}  // namespace sonicle2
