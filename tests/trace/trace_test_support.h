// What the trace tests share: the tool run on an argument list, an argument list shown in a test's
// message, the events of a run collected whole, and outputs that collect the text or fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trace/text_output.h"
#include "trace/trace_run.h"
#include "trace/trace_tool.h"

namespace sonicle2::trace::test_support {

inline std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args)
        out += arg.substr(0, 60) + ' ';
    return out;
}

// Collects each event whole.
class EventList final : public EventSink {
  public:
    void write(std::string_view piece) override { current_ += piece; }
    void endEvent() override {
        events.push_back(current_);
        current_.clear();
    }
    std::vector<std::string> events;

  private:
    std::string current_;
};

inline std::vector<std::string> events(const RunSettings& settings, int resumes,
                                       FrameDetail frames = {}) {
    EventList list;
    traceRun(settings, resumes, frames, list);
    return list.events;
}

class TextCollector final : public TextOutput {
  public:
    void write(std::string_view piece) override { text += piece; }
    void flush() override {}
    std::string text;
};

inline bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// An output whose every write and flush fails with the given exception.
class FailingOutput final : public TextOutput {
  public:
    explicit FailingOutput(std::function<void()> fail) : fail_(std::move(fail)) {}
    void write(std::string_view) override {
        ++calls;
        fail_();
    }
    void flush() override {
        ++calls;
        fail_();
    }
    int calls = 0;

  private:
    std::function<void()> fail_;
};

inline ToolOutcome runTool(const std::vector<std::string>& args, TextOutput& output) {
    std::vector<const char*> argv = {"sonicle2-trace"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return runTraceTool(static_cast<int>(argv.size()), argv.data(), output);
}

}  // namespace sonicle2::trace::test_support
