/*
 * Runs one simulation without a window and returns what happened as strings, each a complete JSON
 * object without a newline. traceRun sets the inputs, starts the run and ticks it until its timer
 * is off, turning each tick's report into events in a fixed order. The helpers build an object
 * piece by piece in one string: event opens it, field adds members, and the closing brace comes
 * last. sweepLine reuses traceRun without frames and wraps the events and their settings in one
 * object.
 */
#include "trace_run.h"

#include "headless.h"
#include "json.h"
#include "simulation.h"
#include "wavefronts.h"

namespace sonicle2::trace {
namespace {

// Leaves the object open: the caller adds any members and then the brace, as in
// {"event":"resume"}.
std::string event(const char* name) {
    std::string out = "{\"event\":";
    appendString(out, name);
    return out;
}

// Starts with a comma, so the object must already hold a member. Callers widen with
// std::int64_t{...} because a plain int converts equally well to this overload and the double one,
// which would make the call ambiguous.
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

std::string frameObject(const SimulationState& after, std::int64_t tick, double frameTime,
                        std::int32_t markerRow) {
    // The wavefronts as the frame drew them: the state of that frame is the state after the tick
    // but for simTime, which the tick advanced once the frame was drawn.
    SimulationState frame = after;
    frame.simTime = frameTime;
    std::string out = event("frame");
    field(out, "tick", tick);
    field(out, "simTime", frameTime);
    field(out, "sourceX", std::int64_t{frame.sourceX});
    field(out, "receiverX", std::int64_t{frame.receiverX});
    field(out, "emittedCount", std::int64_t{frame.emittedCount});
    field(out, "markerRow", std::int64_t{markerRow});
    out += ",\"wavefronts\":[";
    const auto pair = [&out](Wavefront w) {
        out += '[';
        appendInt(out, w.centerX);
        out += ',';
        appendInt(out, w.radius);
        out += ']';
    };
    pair(firstWavefront(frame));
    // Starts at 1 because the first wavefront is already written, so each later pair takes a
    // leading comma: an emittedCount of 2 gives three pairs.
    for (std::int64_t i = 1; i <= frame.emittedCount; ++i) {
        out += ',';
        pair(wavefrontOf(frame, i));
    }
    out += "]}";
    return out;
}

std::string stopEvent(std::int64_t tick, const char* by) {
    std::string out = event("stopRun");
    field(out, "tick", tick);
    out += ",\"by\":";
    appendString(out, by);
    return out + "}";
}

}  // namespace

std::vector<std::string> traceRun(const RunSettings& settings, int resumes, bool frames) {
    HeadlessDisplay display(false);  // no scene: the frames need not be composed
    AnsweringDialogs dialogs(settings.answerYes);
    Simulation sim(display, dialogs);
    sim.FormCreate();
    sim.suwakv1Change(settings.source);
    sim.suwakv2Change(settings.receiver);
    sim.suwakfChange(settings.frequency);
    sim.selectOption(settings.option);

    std::vector<std::string> events;
    const StartOutcome outcome = sim.Start1Click();
    if (outcome == StartOutcome::Refused) {
        std::string out = event("refused");
        out += ",\"message\":";
        appendString(out, dialogs.shown);
        events.push_back(out + "}");
        return events;
    }
    // Text shown without a refusal is a question. A declined start ends the list with this event;
    // an accepted one goes on to the start event.
    if (!dialogs.shown.empty()) {
        std::string out = event("question");
        out += ",\"message\":";
        appendString(out, dialogs.shown);
        out += ",\"answer\":";
        appendString(out, settings.answerYes ? "yes" : "no");
        events.push_back(out + "}");
        if (outcome == StartOutcome::Declined)
            return events;
    }

    // Must stay a reference: the loop reads s before and after each tick, and a copy would freeze
    // the values at the start.
    const SimulationState& s = sim.state();
    {
        std::string out = event("start");
        field(out, "option", std::int64_t{sim.panel().itemIndex});
        field(out, "sourceStartX", std::int64_t{s.sourceStartX});
        field(out, "receiverStartX", std::int64_t{s.receiverStartX});
        field(out, "chartScale", std::int64_t{s.chartScale});
        field(out, "pulsePeriod", s.pulsePeriod);
        events.push_back(out + "}");
    }

    // The tick number carries on across resumes, so it stays unique within the whole trace.
    for (std::int64_t tick = 0; sim.panel().Timer1; ++tick) {
        // Taken before the tick advances simTime. The frame event reports this earlier time, while
        // the end event below reports the time after the tick.
        const double frameTime = s.simTime;
        const TickReport report = sim.Timer1Timer();
        if (frames)
            events.push_back(frameObject(s, tick, frameTime, report.markerRow));
        if (report.stoppedBySource)
            events.push_back(stopEvent(tick, "source"));
        if (report.stoppedByReceiver)
            events.push_back(stopEvent(tick, "receiver"));
        if (report.arrived) {
            std::string out = event("arrival");
            field(out, "tick", tick);
            field(out, "pulse", std::int64_t{report.arrivalPulse});
            field(out, "offset", std::int64_t{report.arrivalOffset});
            events.push_back(out + "}");
        }
        if (report.stoppedByChart)
            events.push_back(stopEvent(tick, "chart"));
        if (!report.stopped())
            continue;

        std::string out = event("end");
        field(out, "tick", tick);
        field(out, "simTime", s.simTime);
        field(out, "receivedCount", std::int64_t{s.receivedCount});
        field(out, "emittedCount", std::int64_t{s.emittedCount});
        field(out, "sourceX", std::int64_t{s.sourceX});
        field(out, "receiverX", std::int64_t{s.receiverX});
        events.push_back(out + "}");
        // The end event is written for every stop, resumed or not, so one resume can give two end
        // events with a resume event between them. Without a resume the loop ends once its
        // condition finds the timer off.
        if (resumes > 0) {
            --resumes;
            events.push_back(event("resume") + "}");
            sim.Kontynuacja1Click();
        }
    }
    return events;
}

// The source is written by hand because field would put a comma right after the opening brace. The
// events are already JSON objects, so they go in unquoted; a refused start still gives a line,
// with the refusal as its single event.
std::string sweepLine(const RunSettings& settings, int resumes) {
    std::string out = "{\"source\":";
    appendInt(out, settings.source);
    field(out, "receiver", std::int64_t{settings.receiver});
    field(out, "frequency", std::int64_t{settings.frequency});
    field(out, "option", std::int64_t{settings.option});
    out += ",\"events\":[";
    bool first = true;
    for (const std::string& e : traceRun(settings, resumes, false)) {
        if (!first)
            out += ',';
        out += e;
        first = false;
    }
    return out + "]}";
}

}  // namespace sonicle2::trace
