/*
 * Builds the table in one pass over the records, writing each row's fields in the order the header
 * names them.
 */
#include "core/run_csv.h"

#include "core/decimal_text.h"

namespace sonicle2 {
namespace {

void appendNumber(std::string& out, double value) {
    appendShortest(out, value);
}

// The comma goes out even without a value, so later fields keep their columns: a run's first
// emitted pulse has none of the three and its row ends in ",,,".
void appendOptional(std::string& out, const std::optional<double>& value) {
    out += ',';
    if (value)
        appendNumber(out, *value);
}

}  // namespace

std::string runCsv(const RunMeasurements& measurements) {
    std::string out =
        "kind,pulse,time,chart_row,since_previous,measured_f_over_f0,formula_f_over_f0\n";
    for (const PulseRecord& r : measurements.records()) {
        out += r.kind == PulseRecord::Kind::Emitted ? "emitted," : "received,";
        out += std::to_string(r.pulse);
        out += ',';
        appendNumber(out, r.time);
        out += ',';
        out += std::to_string(r.chartRow);
        appendOptional(out, r.sincePrevious);
        appendOptional(out, r.measuredInF0);
        appendOptional(out, r.formulaInF0);
        out += '\n';
    }
    return out;
}

}  // namespace sonicle2
