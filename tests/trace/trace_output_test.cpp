// How the output is written: a long frame handed on in pieces, failed writes, a closed pipe and
// running out of memory, and what bad input and --help write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "trace/text_output.h"
#include "trace/trace_options.h"
#include "trace/trace_run.h"
#include "trace/trace_tool.h"
#include "trace_test_support.h"

namespace sonicle2::trace {
namespace {

using test_support::FailingOutput;
using test_support::joined;
using test_support::runTool;
using test_support::TextCollector;

// A frame lists every pulse emitted so far, thousands in a long session: it must reach the
// output in pieces, never held whole.
TEST(TraceRun, ALongFrameIsHandedOnInPieces) {
    struct LongFrameSeen {};
    class PieceSizes final : public EventSink {
      public:
        void write(std::string_view piece) override {
            largestPiece = std::max(largestPiece, piece.size());
            eventSize += piece.size();
        }
        void endEvent() override {
            if (eventSize >= 3 * kEventPieceSize)
                throw LongFrameSeen{};
            eventSize = 0;
        }
        std::size_t largestPiece = 0;
        std::size_t eventSize = 0;
    } sizes;
    // At rest, each resume goes on to the next arrival: the session never ends by itself.
    EXPECT_THROW(traceRun({0, 0, 40, 2, true}, 1'000'000, {true}, sizes), LongFrameSeen);
    EXPECT_LE(sizes.largestPiece, kEventPieceSize + 64);
}

// A failure while writing ends the tool at once with its status and one line; a reader that
// closed the pipe ends it quietly.
TEST(TraceTool, RunTimeFailuresEndItAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"disk full", [] { throw OutputFailed{ENOSPC}; }, 1,
         "cannot write the output: No space left on device"},
        {"stdout closed", [] { throw OutputFailed{EBADF}; }, 1,
         "cannot write the output: Bad file descriptor"},
        {"reader gone", [] { throw OutputFailed{EPIPE}; }, 0, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, 1, "out of memory"},
    };
    const std::vector<std::vector<std::string>> invocations = {
        {"--help"}, {"--sweep", "--resumes", "1000000"}, {"--frames", "--resumes", "1000000"}};
    for (const Case& c : cases) {
        for (const auto& args : invocations) {
            SCOPED_TRACE(testing::Message() << c.what << ": " << joined(args));
            FailingOutput output(c.fail);
            const ToolOutcome outcome = runTool(args, output);
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.message, c.message);
            EXPECT_EQ(output.calls, 1);
        }
    }
}

TEST(TraceTool, BadInputWritesNothingAndHelpWritesTheUsage) {
    TextCollector output;
    const ToolOutcome bad = runTool({"--frames", "--source", "--help"}, output);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.message, "--source needs a value");
    EXPECT_EQ(output.text, "");

    const ToolOutcome help = runTool({"--source", "9", "--help"}, output);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.message, "");
    EXPECT_EQ(output.text, usageText());
}

}  // namespace
}  // namespace sonicle2::trace
