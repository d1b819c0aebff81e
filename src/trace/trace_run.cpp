#include "trace/trace_run.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "model/doppler.h"
#include "model/run_measurements.h"
#include "model/simulation.h"
#include "model/slider_ranges.h"
#include "model/wavefronts.h"
#include "trace/json.h"

namespace sonicle2::trace {
namespace {

std::string event(const char* name) {
    std::string out = "{\"event\":";
    appendString(out, name);
    return out;
}

void field(std::string& out, const char* key, std::int64_t value) {
    out += ",\"";
    out += key;
    out += "\":";
    appendInt(out, value);
}

void field(std::string& out, const char* key, double value) {
    out += ",\"";
    out += key;
    out += "\":";
    appendDouble(out, value);
}

void optionalField(std::string& out, const char* key, const std::optional<double>& value) {
    if (value)
        field(out, key, *value);
}

// A pulse's measurements: when it was emitted or received, the time since the one before of its
// kind and, for a received pulse, the measured and the formula frequency in f0; a value the pulse
// does not have is left out.
void measurementFields(std::string& out, const PulseRecord& r) {
    field(out, "time", r.time);
    optionalField(out, "sincePrevious", r.sincePrevious);
    optionalField(out, "measuredF0", r.measuredInF0);
    optionalField(out, "formulaF0", r.formulaInF0);
}

void appendWavefront(std::string& out, Wavefront w) {
    out += '[';
    appendInt(out, w.centerX);
    out += ',';
    appendInt(out, w.radius);
    out += ']';
}

// A visible wavefront names its pulse: [pulse, centre x, radius].
void appendNumberedWavefront(std::string& out, std::int64_t pulse, Wavefront w) {
    out += '[';
    appendInt(out, pulse);
    out += ',';
    appendInt(out, w.centerX);
    out += ',';
    appendInt(out, w.radius);
    out += ']';
}

// Hands the text on whenever it has grown to a piece's size, so that a frame of any number of
// wavefronts needs no more than one piece of memory.
void passOnFullPiece(std::string& out, EventSink& sink) {
    if (out.size() >= kEventPieceSize) {
        sink.write(out);
        out.clear();
    }
}

// The frame as it was drawn: the state after the tick but for simTime, which the tick advanced
// once the frame was drawn. `out` is a reused buffer.
void writeFrame(std::string& out, const SimulationState& after, std::int64_t tick, double frameTime,
                std::int32_t markerRow, const FrameDetail& detail, EventSink& sink) {
    SimulationState frame = after;
    frame.simTime = frameTime;
    out.clear();
    out += event("frame");
    field(out, "tick", tick);
    field(out, "simTime", frameTime);
    field(out, "sourceX", std::int64_t{frame.sourceX});
    field(out, "receiverX", std::int64_t{frame.receiverX});
    field(out, "emittedCount", std::int64_t{frame.emittedCount});
    field(out, "markerRow", std::int64_t{markerRow});
    out += ",\"wavefronts\":[";
    if (detail.wavefronts == WavefrontList::All) {
        appendWavefront(out, firstWavefront(frame));
        const PulseCircles circles(frame);
        for (std::int64_t i = 1; i <= frame.emittedCount; ++i) {
            out += ',';
            appendWavefront(out, circles.of(i));
            passOnFullPiece(out, sink);
        }
    } else {
        bool first = true;
        const auto add = [&](std::int64_t pulse, Wavefront w) {
            if (!touchesScene(w))
                return;
            if (!first)
                out += ',';
            first = false;
            appendNumberedWavefront(out, pulse, w);
            passOnFullPiece(out, sink);
        };
        add(0, firstWavefront(frame));
        const PulseRange range = visiblePulses(frame);
        const PulseCircles circles(frame);
        for (std::int64_t i = range.first; i <= range.last; ++i)
            add(i, circles.of(i));
    }
    out += "]}";
    sink.write(out);
    sink.endEvent();
}

// An event that is small enough to be handed on whole.
void writeEvent(EventSink& sink, std::string_view text) {
    sink.write(text);
    sink.endEvent();
}

std::string stopEvent(std::int64_t tick, const char* by) {
    std::string out = event("stopRun");
    field(out, "tick", tick);
    out += ",\"by\":";
    appendString(out, by);
    return out + "}";
}

}  // namespace

void traceRun(const RunSettings& settings, int resumes, const FrameDetail& frames, EventSink& sink,
              const RunExtras& extras) {
    Simulation sim;
    sim.setSupersonic(settings.supersonic);
    sim.setSourceVelocity(settings.source);
    sim.setReceiverVelocity(settings.receiver);
    auto option = static_cast<MotionOption>(settings.option);

    switch (sim.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities: {
            std::string out = event("refused");
            out += ",\"message\":";
            appendString(out, kEqualVelocitiesMessage);
            writeEvent(sink, out + "}");
            return;
        }
        case StartCheck::AskOppositeSigns: {
            std::string out = event("question");
            out += ",\"message\":";
            appendString(out, kOppositeSignsMessage);
            out += ",\"answer\":";
            appendString(out, settings.answerYes ? "yes" : "no");
            writeEvent(sink, out + "}");
            if (!settings.answerYes)
                return;
            option = MotionOption::ApproachingAndReceding;
            break;
        }
        case StartCheck::Go:
            break;
    }
    sim.start(settings.frequency, option);

    const SimulationState& s = sim.state();
    {
        std::string out = event("start");
        field(out, "option", std::int64_t{static_cast<int>(option)});
        field(out, "sourceStartX", std::int64_t{s.sourceStartX});
        field(out, "receiverStartX", std::int64_t{s.receiverStartX});
        field(out, "chartScale", std::int64_t{s.chartScale});
        field(out, "pulsePeriod", s.pulsePeriod);
        if (extras.measure)
            field(out, "emittedF0", emittedFrequencyInF0(settings.frequency));
        writeEvent(sink, out + "}");
    }

    RunMeasurements measurements(RunMeasurements::History::LastTick);
    RunSound runSound;
    std::string frameLine;  // reused from frame to frame
    for (std::int64_t tick = 0; isTicking(sim.controlState()); ++tick) {
        const double frameTime = s.simTime;
        const TickResult result = sim.tick(SceneOutput::Skip);
        if (extras.sound != nullptr)
            extras.sound->tick(runSound.next(s, result, settings.frequency));
        // The tick's records: its newly emitted pulse, then its arrivals in their order.
        const PulseRecord* emission = nullptr;
        std::vector<const PulseRecord*> receptions;
        if (extras.measure) {
            measurements.record(s, result, settings.frequency);
            for (const PulseRecord& r : measurements.records()) {
                if (r.kind == PulseRecord::Kind::Emitted)
                    emission = &r;
                else
                    receptions.push_back(&r);
            }
        }
        if (frames.enabled)
            writeFrame(frameLine, s, tick, frameTime, result.emittedMarkRow, frames, sink);
        if (emission != nullptr) {
            std::string out = event("emission");
            field(out, "tick", tick);
            field(out, "pulse", std::int64_t{emission->pulse});
            field(out, "time", emission->time);
            field(out, "chartRow", std::int64_t{emission->chartRow});
            optionalField(out, "sincePrevious", emission->sincePrevious);
            writeEvent(sink, out + "}");
        }
        if (settings.supersonic && result.pass) {
            std::string out = event("pass");
            field(out, "tick", tick);
            writeEvent(sink, out + "}");
        }
        if (result.end.sourceLeftTrack)
            writeEvent(sink, stopEvent(tick, "source"));
        if (result.end.receiverLeftTrack)
            writeEvent(sink, stopEvent(tick, "receiver"));
        for (std::size_t k = 0; k < result.arrivals.size(); ++k) {
            const Arrival& arrival = result.arrivals[k];
            std::string out = event("arrival");
            field(out, "tick", tick);
            field(out, "pulse", std::int64_t{arrival.pulse});
            field(out, "offset", std::int64_t{arrival.offset});
            if (settings.supersonic) {
                out += ",\"stream\":";
                appendString(out,
                             arrival.stream == PassStream::EmittedBeforePass ? "before" : "after");
            }
            if (k < receptions.size())
                measurementFields(out, *receptions[k]);
            writeEvent(sink, out + "}");
        }
        if (result.end.receivedChartFull)
            writeEvent(sink, stopEvent(tick, "chart"));
        if (!result.end.any())
            continue;

        // The end's simTime is the next frame's: the tick has already advanced it.
        std::string out = event("end");
        field(out, "tick", tick);
        field(out, "simTime", s.simTime);
        field(out, "receivedCount", std::int64_t{s.receivedCount});
        field(out, "emittedCount", std::int64_t{s.emittedCount});
        field(out, "sourceX", std::int64_t{s.sourceX});
        field(out, "receiverX", std::int64_t{s.receiverX});
        writeEvent(sink, out + "}");
        if (extras.sound != nullptr)
            extras.sound->stop();
        if (resumes > 0) {
            --resumes;
            writeEvent(sink, event("resume") + "}");
            sim.resume();
        }
    }
}

namespace {

// The events of a sweep line: the JSON objects one after the other, separated by commas.
class EventArray final : public EventSink {
  public:
    explicit EventArray(TextOutput& output) : output_(output) {}
    void write(std::string_view piece) override {
        if (startOfEvent_ && !empty_)
            output_.write(",");
        startOfEvent_ = false;
        empty_ = false;
        output_.write(piece);
    }
    void endEvent() override { startOfEvent_ = true; }

  private:
    TextOutput& output_;
    bool startOfEvent_ = true;
    bool empty_ = true;
};

}  // namespace

namespace {

// A block's text worked out ahead, while the block before it is written. A helper gives up
// (HelperStopped) when the writing has failed, or when the block's text would take more memory
// than a helper may hold (a sweep resumed a million times): that block is then worked out again
// as it is written.
struct HelperStopped {};

class TextInMemory final : public TextOutput {
  public:
    static constexpr std::size_t kMostHeld = 32 * 1024 * 1024;
    TextInMemory(std::string& text, const std::atomic<bool>& stop) : text_(text), stop_(stop) {}
    void write(std::string_view piece) override {
        if (stop_.load(std::memory_order_relaxed) || text_.size() + piece.size() > kMostHeld)
            throw HelperStopped{};
        text_ += piece;
    }
    void flush() override {}

  private:
    std::string& text_;
    const std::atomic<bool>& stop_;
};

struct SweepBlock {
    int option;
    int frequency;
};

void writeBlock(SweepBlock block, int resumes, bool supersonic, TextOutput& output) {
    for (int source = velocityMin(supersonic); source <= velocityMax(supersonic); ++source)
        for (int receiver = velocityMin(supersonic); receiver <= velocityMax(supersonic);
             ++receiver) {
            traceSweepLine({source, receiver, block.frequency, block.option, true, supersonic},
                           resumes, output);
            output.write("\n");
        }
}

}  // namespace

void traceSweep(int resumes, bool supersonic, TextOutput& output) {
    std::vector<SweepBlock> blocks;
    for (int option = 0; option <= 2; ++option)
        for (int frequency = kFrequencyMin; frequency <= kFrequencyMax; ++frequency)
            blocks.push_back({option, frequency});
#ifdef __EMSCRIPTEN__
    // The module runs without threads.
    for (const SweepBlock& block : blocks)
        writeBlock(block, resumes, supersonic, output);
#else
    // A round of blocks at a time: the first is written as it is worked out, so that a failed
    // write stops the sweep at once, while helpers work out the others.
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::string> texts(cores);
    std::vector<std::exception_ptr> failures(cores);
    std::vector<char> done(cores);
    for (std::size_t first = 0; first < blocks.size(); first += cores) {
        const std::size_t count = std::min(cores, blocks.size() - first);
        std::atomic<bool> stop{false};
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < count; ++k) {
            texts[k].clear();
            failures[k] = nullptr;
            done[k] = false;
            helpers.emplace_back([&, k] {
                try {
                    TextInMemory text(texts[k], stop);
                    writeBlock(blocks[first + k], resumes, supersonic, text);
                    done[k] = true;
                } catch (const HelperStopped&) {
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        }
        try {
            writeBlock(blocks[first], resumes, supersonic, output);
            for (std::size_t k = 1; k < count; ++k) {
                helpers[k - 1].join();
                if (failures[k])
                    std::rethrow_exception(failures[k]);
                if (done[k])
                    output.write(texts[k]);
                else
                    writeBlock(blocks[first + k], resumes, supersonic, output);
            }
        } catch (...) {
            stop = true;
            for (std::thread& helper : helpers)
                if (helper.joinable())
                    helper.join();
            throw;
        }
    }
#endif
}

void traceSweepLine(const RunSettings& settings, int resumes, TextOutput& output) {
    std::string out = "{\"source\":";
    appendInt(out, settings.source);
    field(out, "receiver", std::int64_t{settings.receiver});
    field(out, "frequency", std::int64_t{settings.frequency});
    field(out, "option", std::int64_t{settings.option});
    out += ",\"events\":[";
    output.write(out);
    EventArray events(output);
    traceRun(settings, resumes, FrameDetail{}, events);
    output.write("]}");
}

}  // namespace sonicle2::trace
