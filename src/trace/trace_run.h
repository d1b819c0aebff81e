// Runs the simulation without a window, as the window would with the given controls, and
// describes what happens as JSON objects, one per event, handed on as soon as each is known.
#pragma once

#include <cstddef>
#include <string_view>

#include "sound/sound.h"
#include "trace/text_output.h"
#include "trace/trace_options.h"

namespace sonicle2::trace {

// Receives the events: each event's JSON object as one or more pieces of text whose
// concatenation is the object, then endEvent(). A frame of a long session lists as many
// wavefronts as pulses were emitted, so no event is ever held whole: a piece is at most about
// kEventPieceSize bytes.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void write(std::string_view piece) = 0;
    virtual void endEvent() = 0;
};

inline constexpr std::size_t kEventPieceSize = 4096;

// Where a run's sound goes: each tick's, as the window would play it, and each stop of the frames
// (at every end of the run; a resume goes on with more ticks).
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual void tick(const TickSound& sound) = 0;
    virtual void stop() = 0;
};

// What a run gives besides its events.
struct RunExtras {
    // Each pulse's measurements, as the window records them: an emission event per newly emitted
    // pulse, and the measured and formula frequency on each arrival.
    bool measure = false;
    SoundSink* sound = nullptr;
};

// The events of one run, in order: refused | question [start ticks... end (resume ... end)*].
// With frames, each tick's frame object comes before that tick's other events.
void traceRun(const RunSettings& settings, int resumes, const FrameDetail& frames, EventSink& sink,
              const RunExtras& extras = {});

// A sweep combination's line: its settings and its events, without the line end.
void traceSweepLine(const RunSettings& settings, int resumes, TextOutput& output);

// The sweep: a line for every combination of option, frequency, source and receiver (over the
// range of "Faster than sound" with supersonic), each question answered yes. The combinations
// of one option and frequency are worked out together, those of as many as the machine has
// cores at once, and written in their order: the text is the same as one core's.
void traceSweep(int resumes, bool supersonic, TextOutput& output);

}  // namespace sonicle2::trace
