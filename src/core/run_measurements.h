// What a class measures on the two pulse charts: every pulse of the run as its chart marks it,
// with the time since the one before and, for a received pulse, the frequency that time gives
// beside the formula's.
//
// A received pulse's measured frequency is the emitted frequency times pulsePeriod over the time
// since the arrival before it. Arrivals are seen only at ticks, 0.1 time units apart, so a single
// interval can be off by up to a tick either way; the average over many converges on the formula.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/simulation.h"

namespace sonicle2 {

struct PulseRecord {
    enum class Kind { Emitted, Received };
    Kind kind;
    std::int32_t pulse;  // the pulse's number in the run, from 0
    double time;         // emitted: pulse * pulsePeriod; received: simTime of the arrival
    std::int32_t chartRow;
    std::optional<double> sincePrevious;  // time since the one before of its kind
    std::optional<double> measuredInF0;   // received, from the second arrival on
    std::optional<double> formulaInF0;    // received: the formula for the side at the arrival

    friend bool operator==(const PulseRecord&, const PulseRecord&) = default;
};

class RunMeasurements {
  public:
    // A new run.
    void clear();
    // Records what a tick marked, from the state after it and the frequency slider's position.
    void record(const SimulationState& state, const TickResult& tick, int frequencyPosition);

    // In the order the charts were marked: within a tick, the emitted pulse before the arrival.
    const std::vector<PulseRecord>& records() const { return records_; }

    // The last record of a kind whose chart mark covers the row (a mark covers its row and the
    // one above), if any.
    const PulseRecord* atChartRow(PulseRecord::Kind kind, int row) const;

  private:
    std::vector<PulseRecord> records_;
    std::optional<double> lastEmittedTime_;
    std::optional<double> lastArrivalTime_;
};

}  // namespace sonicle2
