// What the page's frequency graph reads of the run's measurements, with plain C types: a summary
// of where the run stands, and the records, formula steps and settings steps from an index on,
// as rows of doubles. A value the core does not have (a first arrival's measurement, a
// stretch's first mean, a first arrival not yet come) crosses as NaN. The rows are valid until
// the next call of these functions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/run_measurements.h"
#include "web/page_export.h"
#include "web/page_session.h"

namespace {

using sonicle2::RunMeasurements;

std::vector<double>& rows() {
    static std::vector<double> buffer;
    return buffer;
}

double orNaN(const std::optional<double>& value) {
    return value.value_or(NAN);
}

// The rows from index `from` on, at most `count` of them, each `width` doubles filled by `put`.
template <typename Item, typename Put>
const double* rowsOf(const std::vector<Item>& items, int from, int count, std::size_t width,
                     Put put) {
    std::vector<double>& out = rows();
    out.clear();
    if (from < 0 || count <= 0 || static_cast<std::size_t>(from) >= items.size())
        return out.data();
    const std::size_t first = static_cast<std::size_t>(from);
    const std::size_t last = std::min(items.size(), first + static_cast<std::size_t>(count));
    out.reserve((last - first) * width);
    for (std::size_t i = first; i < last; ++i)
        put(items[i], out);
    return out.data();
}

const RunMeasurements& measurementsOf(const PageSession* page) {
    return page->session.measurements();
}

}  // namespace

// [run number, latest time, latest frame ended the run (0/1), emitted frequency in f0, first
// arrival time or NaN, record count, formula step count, settings step count].
PAGE_EXPORT const double* sonicle2_graph_summary(const PageSession* page) {
    const RunMeasurements& m = measurementsOf(page);
    std::vector<double>& out = rows();
    out = {static_cast<double>(m.runNumber()),
           m.latestTime(),
           m.latestEndedRun() ? 1.0 : 0.0,
           m.emittedInF0(),
           orNaN(m.firstArrivalTime()),
           static_cast<double>(m.records().size()),
           static_cast<double>(m.formulaSteps().size()),
           static_cast<double>(m.settingsSteps().size())};
    return out.data();
}

// Per record, 4 doubles: [kind (0 emitted, 1 received), time, measured in f0 or NaN, mean of
// its steady stretch so far in f0 or NaN].
PAGE_EXPORT const double* sonicle2_graph_records(const PageSession* page, int from, int count) {
    return rowsOf(measurementsOf(page).records(), from, count, 4,
                  [](const sonicle2::PulseRecord& r, std::vector<double>& out) {
                      const bool received = r.kind == sonicle2::PulseRecord::Kind::Received;
                      out.insert(out.end(), {received ? 1.0 : 0.0, r.time, orNaN(r.measuredInF0),
                                             orNaN(r.meanInF0)});
                  });
}

// Per step, 2 doubles: [time, the formula's received frequency in f0 from then on].
PAGE_EXPORT const double* sonicle2_graph_formula_steps(const PageSession* page, int from,
                                                       int count) {
    return rowsOf(measurementsOf(page).formulaSteps(), from, count, 2,
                  [](const sonicle2::FormulaStep& s, std::vector<double>& out) {
                      out.insert(out.end(), {s.time, s.valueInF0});
                  });
}

// Per step, 4 doubles: [time, source velocity, receiver velocity (in wave speeds), emitted
// frequency in f0 from then on].
PAGE_EXPORT const double* sonicle2_graph_settings_steps(const PageSession* page, int from,
                                                        int count) {
    return rowsOf(measurementsOf(page).settingsSteps(), from, count, 4,
                  [](const sonicle2::SettingsStep& s, std::vector<double>& out) {
                      out.insert(out.end(), {s.time, s.sourceVelocityInC, s.receiverVelocityInC,
                                             s.emittedInF0});
                  });
}
