// sonicle2-trace: runs the Doppler simulation without a window and writes JSON Lines.
#include <cstdio>
#include <string>
#include <variant>

#include "trace_options.h"
#include "trace_run.h"

using namespace sonicle2::trace;

namespace {

void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseTraceOptions(argc, argv);
    if (const auto* bad = std::get_if<BadInput>(&parsed)) {
        std::fprintf(stderr, "sonicle2-trace: %s\n", bad->message.c_str());
        return 2;
    }
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const TraceOptions& options = std::get<TraceOptions>(parsed);

    // The buffer is static because stdout keeps using it until the stream is closed at exit, after
    // main's locals are gone. setvbuf has to come before the first write on this path.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    if (options.sweep) {
        // Three options, 21 frequencies and 13 by 13 velocities give 3 * 21 * 169 = 10647 lines,
        // with the receiver varying fastest. Each run answers yes to a question, so none ends as
        // declined.
        for (int option = 0; option <= 2; ++option)
            for (int frequency = 20; frequency <= 40; ++frequency)
                for (int source = -6; source <= 6; ++source)
                    for (int receiver = -6; receiver <= 6; ++receiver)
                        writeLine(sweepLine({source, receiver, frequency, option, true},
                                            options.resumes));
    } else {
        for (const std::string& line : traceRun(options.run, options.resumes, options.frames))
            writeLine(line);
    }
    // Pushes out what is still buffered, so that a failure of this last write reaches the exit
    // status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
