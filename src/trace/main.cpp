// sonicle2-trace: runs the Doppler simulation without a window and writes JSON Lines.
#include <cstdio>
#include <string>
#include <variant>

#include "trace/trace_options.h"
#include "trace/trace_run.h"

using namespace sonicle2::trace;

namespace {

void write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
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

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    if (options.sweep) {
        for (int option = 0; option <= 2; ++option)
            for (int frequency = 20; frequency <= 40; ++frequency)
                for (int source = -6; source <= 6; ++source)
                    for (int receiver = -6; receiver <= 6; ++receiver) {
                        traceSweepLine({source, receiver, frequency, option, true},
                                       options.resumes, write);
                        write("\n");
                    }
    } else {
        traceRun(options.run, options.resumes, options.frames, [](std::string_view line) {
            write(line);
            write("\n");
        });
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
