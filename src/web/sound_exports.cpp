// The page's sound, with plain C types. The frames' side asks the session what its last frame
// sounds (page_exports.cpp); the audio side (an AudioWorklet with a module instance of its own)
// keeps a SoundStream, takes the frames' changes with their times, and renders blocks from it, as
// the desktop's sound thread does.
#include <cstdint>

#include "sound/sound.h"
#include "sound/sound_stream.h"
#include "web/page_export.h"

namespace {

struct PageSound {
    sonicle2::SoundStream stream;
    sonicle2::StereoSamples samples;
};

}  // namespace

PAGE_EXPORT PageSound* sonicle2_sound_new() {
    return new PageSound;
}

// The frame's sound as sonicle2_last_tick_sound gives it.
PAGE_EXPORT void sonicle2_sound_tick(PageSound* sound, double time, double emittedHz,
                                     int hasReceived, double receivedHz, int emittedClick,
                                     int receivedClick, int hasBeforePass, double beforePassHz,
                                     int hasAfterPass, double afterPassHz, int boom) {
    sonicle2::TickSound tick;
    tick.emittedHz = emittedHz;
    if (hasReceived != 0)
        tick.receivedHz = receivedHz;
    tick.emittedClick = emittedClick != 0;
    tick.receivedClick = receivedClick != 0;
    if (hasBeforePass != 0)
        tick.beforePassHz = beforePassHz;
    if (hasAfterPass != 0)
        tick.afterPassHz = afterPassHz;
    tick.boom = boom != 0;
    sound->stream.publishTick(time, tick);
}

PAGE_EXPORT void sonicle2_sound_stop(PageSound* sound, double time) {
    sound->stream.publishStop(time);
}

PAGE_EXPORT void sonicle2_sound_choose(PageSound* sound, double time, int emittedTone,
                                       int receivedTone, int pulseClicks) {
    sound->stream.publishChoice(time, {emittedTone != 0, receivedTone != 0, pulseClicks != 0});
}

// `frames` stereo frames from the moment `blockTime` on: interleaved 16-bit, left first. Valid
// until the next block.
PAGE_EXPORT const std::int16_t* sonicle2_sound_render(PageSound* sound, double blockTime,
                                                      int frames) {
    sound->samples.clear();
    sound->stream.render(blockTime, frames, sound->samples);
    return sound->samples.data();
}
