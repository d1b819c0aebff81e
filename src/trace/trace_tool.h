// The sonicle2-trace command as a whole: its arguments in, its output written, its exit status
// and its one-line message for standard error out.
#pragma once

#include <string>

#include "trace/text_output.h"

namespace sonicle2::trace {

// Exit statuses.
inline constexpr int kSucceeded = 0;  // also after --help, and when the reader closed the pipe
// The output or the sound file could not be written, or memory ran out.
inline constexpr int kRunFailed = 1;
// Bad arguments, or a sound file that cannot be made where they say.
inline constexpr int kBadCommandLine = 2;

struct ToolOutcome {
    int status;
    std::string message;  // one line for standard error, without the line end; empty for none
};

// Parses the arguments and writes the help or the trace to output. Bad arguments write nothing.
// A failed write (OutputFailed) ends the trace at once: a pipe whose reader has gone
// (EPIPE) quietly and successfully, like cat, anything else with a message; so does running out
// of memory. A sound file (--wav) is made before the run, so that one that cannot be made is
// refused like a bad argument, and gets its name only once the run and its output are complete:
// after any failure there is none (and a reader gone then is a failure, with a message).
ToolOutcome runTraceTool(int argc, const char* const* argv, TextOutput& output);

}  // namespace sonicle2::trace
