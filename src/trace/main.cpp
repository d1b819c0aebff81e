// sonicle2-trace: runs the Doppler simulation without a window and writes JSON Lines.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/standard_streams.h"
#include "trace/text_output.h"
#include "trace/trace_tool.h"

using namespace sonicle2::trace;

namespace {

// Memory set aside at the start for the way out when memory runs out. Throwing std::bad_alloc
// needs a little memory of its own, which the C++ library otherwise takes from a pool it makes
// at start-up; with only just enough memory to start, that pool is missing, and a throw would
// end the program with std::terminate instead of a message.
constexpr std::size_t kReserveBytes = 32 * 1024;
void* reserve = nullptr;

[[noreturn]] void useTheReserve() {
    std::free(reserve);
    reserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    sonicle2::guardStandardStreams();
    reserve = std::malloc(kReserveBytes);
    if (reserve == nullptr) {
        std::fputs("sonicle2-trace: out of memory\n", stderr);
        return kRunFailed;
    }
    std::set_new_handler(useTheReserve);
    // A reader that closes the pipe (| head) then shows as a failed write (EPIPE), which ends
    // the trace quietly, rather than as a signal that would kill the tool.
    std::signal(SIGPIPE, SIG_IGN);
    FileOutput output(STDOUT_FILENO);
    const ToolOutcome outcome = runTraceTool(argc, argv, output);
    if (!outcome.message.empty())
        std::fprintf(stderr, "sonicle2-trace: %s\n", outcome.message.c_str());
    return outcome.status;
}
