#include "trace/trace_run.h"

#include "core/simulation.h"
#include "core/wavefronts.h"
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

void appendWavefront(std::string& out, Wavefront w) {
    out += '[';
    appendInt(out, w.centerX);
    out += ',';
    appendInt(out, w.radius);
    out += ']';
}

// The frame as it was drawn: the state after the tick but for simTime, which the tick advanced
// once the frame was drawn.
void frameObject(std::string& out, const SimulationState& after, std::int64_t tick,
                 double frameTime, std::int32_t markerRow, const FrameDetail& detail) {
    SimulationState frame = after;
    frame.simTime = frameTime;
    out = event("frame");
    field(out, "tick", tick);
    field(out, "simTime", frameTime);
    field(out, "sourceX", std::int64_t{frame.sourceX});
    field(out, "receiverX", std::int64_t{frame.receiverX});
    field(out, "emittedCount", std::int64_t{frame.emittedCount});
    field(out, "markerRow", std::int64_t{markerRow});
    out += ",\"wavefronts\":[";
    if (detail.wavefronts == WavefrontList::All) {
        appendWavefront(out, firstWavefront(frame));
        for (std::int64_t i = 1; i <= frame.emittedCount; ++i) {
            out += ',';
            appendWavefront(out, wavefrontOf(frame, i));
        }
    } else {
        bool first = true;
        const auto add = [&](std::int64_t i, Wavefront w) {
            if (!touchesScene(w))
                return;
            if (!first)
                out += ',';
            first = false;
            out += '[';
            appendInt(out, i);
            out += ',';
            appendInt(out, w.centerX);
            out += ',';
            appendInt(out, w.radius);
            out += ']';
        };
        add(0, firstWavefront(frame));
        const PulseRange range = visiblePulses(frame);
        for (std::int64_t i = range.first; i <= range.last; ++i)
            add(i, wavefrontOf(frame, i));
    }
    out += "]}";
}

std::string stopEvent(std::int64_t tick, const char* by) {
    std::string out = event("stopRun");
    field(out, "tick", tick);
    out += ",\"by\":";
    appendString(out, by);
    return out + "}";
}

}  // namespace

void traceRun(const RunSettings& settings, int resumes, const FrameDetail& frames,
              const EventSink& sink) {
    Simulation sim;
    sim.setSourceVelocity(settings.source);
    sim.setReceiverVelocity(settings.receiver);
    auto option = static_cast<MotionOption>(settings.option);

    switch (sim.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities: {
            std::string out = event("refused");
            out += ",\"message\":";
            appendString(out, kEqualVelocitiesMessage);
            sink(out + "}");
            return;
        }
        case StartCheck::AskOppositeSigns: {
            std::string out = event("question");
            out += ",\"message\":";
            appendString(out, kOppositeSignsMessage);
            out += ",\"answer\":";
            appendString(out, settings.answerYes ? "yes" : "no");
            sink(out + "}");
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
        sink(out + "}");
    }

    std::string frameLine;  // reused: a frame of a long session lists many wavefronts
    for (std::int64_t tick = 0; isTicking(sim.controlState()); ++tick) {
        const double frameTime = s.simTime;
        const TickResult result = sim.tick(SceneOutput::Skip);
        if (frames.enabled) {
            frameObject(frameLine, s, tick, frameTime, result.emittedMarkRow, frames);
            sink(frameLine);
        }
        if (result.end.sourceLeftTrack)
            sink(stopEvent(tick, "source"));
        if (result.end.receiverLeftTrack)
            sink(stopEvent(tick, "receiver"));
        if (result.arrival) {
            std::string out = event("arrival");
            field(out, "tick", tick);
            field(out, "pulse", std::int64_t{result.arrival->pulse});
            field(out, "offset", std::int64_t{result.arrival->offset});
            sink(out + "}");
        }
        if (result.end.receivedChartFull)
            sink(stopEvent(tick, "chart"));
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
        sink(out + "}");
        if (resumes > 0) {
            --resumes;
            sink(event("resume") + "}");
            sim.resume();
        }
    }
}

void traceSweepLine(const RunSettings& settings, int resumes,
                    const std::function<void(std::string_view piece)>& write) {
    std::string out = "{\"source\":";
    appendInt(out, settings.source);
    field(out, "receiver", std::int64_t{settings.receiver});
    field(out, "frequency", std::int64_t{settings.frequency});
    field(out, "option", std::int64_t{settings.option});
    out += ",\"events\":[";
    write(out);
    bool first = true;
    traceRun(settings, resumes, FrameDetail{}, [&](std::string_view e) {
        if (!first)
            write(",");
        write(e);
        first = false;
    });
    write("]}");
}

}  // namespace sonicle2::trace
