// The sonicle2-trace command as a whole: its arguments in, its output written, its exit status
// and its one-line message for standard error out.
#pragma once

#include <string>

#include "trace/text_output.h"

namespace sonicle2::trace {

// Exit statuses.
inline constexpr int kSucceeded = 0;  // also after --help, and when the reader closed the pipe
inline constexpr int kRunFailed = 1;  // the output could not be written, or memory ran out
inline constexpr int kBadCommandLine = 2;

struct ToolOutcome {
    int status;
    std::string message;  // one line for standard error, without the line end; empty for none
};

// Parses the arguments and writes the help or the trace to output. Bad arguments write nothing.
// A failed write (OutputFailed) ends the trace at once: a pipe whose reader has gone
// (EPIPE) quietly and successfully, like cat, anything else with a message; so does running out
// of memory.
ToolOutcome runTraceTool(int argc, const char* const* argv, TextOutput& output);

}  // namespace sonicle2::trace
