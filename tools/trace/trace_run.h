// Runs the simulation headless, as the window would with the given controls, and describes
// what happens as JSON objects, one per event.
#pragma once

#include <string>
#include <vector>

#include "trace_options.h"

namespace sonicle2::trace {

// One JSON object per event, in order: refused | question [start ticks... end (resume ... end)*].
// With frames, each tick's frame object comes before that tick's events.
std::vector<std::string> traceRun(const RunSettings& settings, int resumes, bool frames);

// The line of one sweep combination: its settings and its events.
std::string sweepLine(const RunSettings& settings, int resumes);

}  // namespace sonicle2::trace
