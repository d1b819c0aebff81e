// A run's measurements as CSV: a header row, then one row per emitted and per received pulse in
// the order the charts marked them. Numbers use "." as decimal separator whatever the locale,
// each the shortest decimal that reads back as the same double; a value a pulse does not have
// is an empty field. UTF-8 (the text is plain ASCII).
#pragma once

#include <string>

#include "core/run_measurements.h"

namespace sonicle2 {

std::string runCsv(const RunMeasurements& measurements);

}  // namespace sonicle2
