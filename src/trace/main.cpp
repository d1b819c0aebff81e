// sonicle2-trace: runs the Doppler simulation without a window and writes JSON Lines.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "trace/text_output.h"
#include "trace/trace_tool.h"

using namespace sonicle2::trace;

int main(int argc, char** argv) {
    // A reader that closes the pipe (| head) then shows as a failed write (EPIPE), which ends
    // the trace quietly, rather than as a signal that would kill the tool.
    std::signal(SIGPIPE, SIG_IGN);
    FileOutput output(STDOUT_FILENO);
    const ToolOutcome outcome = runTraceTool(argc, argv, output);
    if (!outcome.message.empty())
        std::fprintf(stderr, "sonicle2-trace: %s\n", outcome.message.c_str());
    return outcome.status;
}
