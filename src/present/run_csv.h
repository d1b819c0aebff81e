// A run's measurements as CSV: a header row, then one row per emitted and per received pulse in
// the order the charts marked them. Each row carries the settings in force at its time (the
// velocities in units of the wave speed, the emitted frequency, the motion option), so that a
// spreadsheet can filter and chart the rows on their own. A run in the faster-than-sound mode
// adds a last column, stream: "before" for a pulse emitted before the pass, "after" for one
// emitted from it on, empty for an emitted pulse.
//
// Numbers use "." as decimal separator whatever the locale. Times lie on the tick grid and are
// written to its precision, a tenth of a time unit; frequencies and velocities to 6 significant
// digits. A value a pulse does not have is an empty field. UTF-8 (the text is plain ASCII).
#pragma once

#include <string>

#include "model/run_measurements.h"

namespace sonicle2 {

std::string runCsv(const RunMeasurements& measurements);

// The name a saved run is offered under, made from the settings it started with:
// "sonicle2-run_source0.4c_receiver-0.2c_1.33f0_approaching-and-receding.csv";
// "sonicle2-run.csv" before a run has recorded a frame.
std::string runCsvFileName(const RunMeasurements& measurements);

}  // namespace sonicle2
