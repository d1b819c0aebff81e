#include "trace/trace_tool.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <variant>

#include "trace/trace_options.h"
#include "trace/trace_run.h"

namespace sonicle2::trace {
namespace {

// A single run's events as JSON Lines.
class JsonLines final : public EventSink {
  public:
    explicit JsonLines(TextOutput& output) : output_(output) {}
    void write(std::string_view piece) override { output_.write(piece); }
    void endEvent() override { output_.write("\n"); }

  private:
    TextOutput& output_;
};

void writeSweep(int resumes, TextOutput& output) {
    for (int option = 0; option <= 2; ++option)
        for (int frequency = 20; frequency <= 40; ++frequency)
            for (int source = -6; source <= 6; ++source)
                for (int receiver = -6; receiver <= 6; ++receiver) {
                    traceSweepLine({source, receiver, frequency, option, true}, resumes, output);
                    output.write("\n");
                }
}

}  // namespace

ToolOutcome runTraceTool(int argc, const char* const* argv, TextOutput& output) {
    try {
        const ParseResult parsed = parseTraceOptions(argc, argv);
        if (const auto* bad = std::get_if<BadInput>(&parsed))
            return {kBadCommandLine, bad->message};
        if (std::holds_alternative<ShowHelp>(parsed)) {
            output.write(kUsage);
        } else {
            const TraceOptions& options = std::get<TraceOptions>(parsed);
            if (options.sweep) {
                writeSweep(options.resumes, output);
            } else {
                JsonLines lines(output);
                traceRun(options.run, options.resumes, options.frames, lines);
            }
        }
        output.flush();
        return {kSucceeded, {}};
    } catch (const OutputFailed& failure) {
        if (failure.error == EPIPE)
            return {kSucceeded, {}};
        return {kRunFailed,
                std::string("cannot write the output: ") + std::strerror(failure.error)};
    } catch (const std::bad_alloc&) {
        return {kRunFailed, "out of memory"};
    }
}

}  // namespace sonicle2::trace
