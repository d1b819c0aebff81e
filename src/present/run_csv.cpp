#include "present/run_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/decimal_text.h"

namespace sonicle2 {
namespace {

// A time on the tick grid, in whole tenths: simTime is a sum of ticks and drifts from the grid
// only in its last bits, which the rounding drops ("39.9", not "39.9000000000003").
void appendTime(std::string& out, double time) {
    const std::int64_t tenths = std::llround(time * 10);
    const std::int64_t whole = tenths / 10;
    const std::int64_t tenth = tenths % 10;
    if (tenths < 0)
        out += '-';
    out += std::to_string(whole < 0 ? -whole : whole);
    out += '.';
    out += static_cast<char>('0' + (tenth < 0 ? -tenth : tenth));
}

void appendSignificant(std::string& out, double value, int digits) {
    out += generalText(ext{value}, digits);
}

void appendFrequency(std::string& out, double value) {
    appendSignificant(out, value, 6);
}

// A field after a comma, empty when there is no value.
template <typename Append>
void appendOptional(std::string& out, const std::optional<double>& value, Append append) {
    out += ',';
    if (value)
        append(out, *value);
}

const char* optionName(MotionOption option) {
    switch (option) {
        case MotionOption::Approaching:
            return "approaching";
        case MotionOption::Receding:
            return "receding";
        case MotionOption::ApproachingAndReceding:
            break;
    }
    return "approaching and receding";
}

// The settings in force at a time: the last change at or before it.
const SettingsStep* settingsAt(const std::vector<SettingsStep>& steps, double time) {
    if (steps.empty())
        return nullptr;
    const auto after = std::upper_bound(steps.begin(), steps.end(), time,
                                        [](double t, const SettingsStep& s) { return t < s.time; });
    return after == steps.begin() ? &steps.front() : &*(after - 1);
}

}  // namespace

std::string runCsv(const RunMeasurements& measurements) {
    std::string out =
        "kind,pulse,time,chart_row,since_previous,measured_f_over_f0,formula_f_over_f0,"
        "mean_f_over_f0,source_velocity_c,receiver_velocity_c,emitted_f_over_f0,option";
    // A run that shows the two streams says which each received pulse belongs to; its
    // interval, measured and formula frequencies are that stream's.
    const bool streams = measurements.showsStreams();
    out += streams ? ",stream\n" : "\n";
    const char* const option = optionName(measurements.motionOption());
    for (const PulseRecord& r : measurements.records()) {
        out += r.kind == PulseRecord::Kind::Emitted ? "emitted," : "received,";
        out += std::to_string(r.pulse);
        out += ',';
        appendTime(out, r.time);
        out += ',';
        out += std::to_string(r.chartRow);
        appendOptional(out, r.sincePrevious, appendTime);
        appendOptional(out, r.measuredInF0, appendFrequency);
        appendOptional(out, r.formulaInF0, appendFrequency);
        appendOptional(out, r.meanInF0, appendFrequency);
        if (const SettingsStep* s = settingsAt(measurements.settingsSteps(), r.time)) {
            out += ',';
            appendFrequency(out, s->sourceVelocityInC);
            out += ',';
            appendFrequency(out, s->receiverVelocityInC);
            out += ',';
            appendFrequency(out, s->emittedInF0);
        } else {
            out += ",,,";
        }
        out += ',';
        out += option;
        if (streams) {
            out += ',';
            if (r.kind == PulseRecord::Kind::Received)
                out += r.stream == PassStream::EmittedBeforePass ? "before" : "after";
        }
        out += '\n';
    }
    return out;
}

std::string runCsvFileName(const RunMeasurements& measurements) {
    const std::vector<SettingsStep>& steps = measurements.settingsSteps();
    if (steps.empty())
        return "sonicle2-run.csv";
    const SettingsStep& s = steps.front();
    std::string name = "sonicle2-run_source";
    appendSignificant(name, s.sourceVelocityInC, 6);
    name += "c_receiver";
    appendSignificant(name, s.receiverVelocityInC, 6);
    name += "c_";
    appendSignificant(name, s.emittedInF0, 3);
    name += "f0_";
    std::string option = optionName(measurements.motionOption());
    std::replace(option.begin(), option.end(), ' ', '-');
    return name + option + ".csv";
}

}  // namespace sonicle2
