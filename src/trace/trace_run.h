// Runs the simulation without a window, as the window would with the given controls, and
// describes what happens as JSON objects, one per event, handed on as soon as each is known.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "trace/trace_options.h"

namespace sonicle2::trace {

// Receives each event's JSON object, without a line end.
using EventSink = std::function<void(std::string_view event)>;

// The events of one run, in order: refused | question [start ticks... end (resume ... end)*].
// With frames, each tick's frame object comes before that tick's other events.
void traceRun(const RunSettings& settings, int resumes, const FrameDetail& frames,
              const EventSink& sink);

// A sweep combination's line: its settings and its events, as a stream of pieces whose
// concatenation is one line (without the line end).
void traceSweepLine(const RunSettings& settings, int resumes,
                    const std::function<void(std::string_view piece)>& write);

}  // namespace sonicle2::trace
