/*
 * Turns the marks of each tick into pulse records with intervals and frequencies. Ticks must come
 * in time order, with a clear between runs, because each interval is measured from the last time
 * of the same kind. Those times are held apart from the records, so intervals stay right when old
 * records are dropped.
 */
#include "core/run_measurements.h"

#include "core/arithmetic.h"
#include "core/doppler.h"
#include "core/pulse_charts.h"

namespace sonicle2 {

void RunMeasurements::clear() {
    records_.clear();
    formulaSteps_.clear();
    latestTime_ = 0;
    ++runNumber_;
    lastEmittedTime_.reset();
    lastArrivalTime_.reset();
}

void RunMeasurements::record(const SimulationState& s, const TickResult& tick,
                             int frequencyPosition) {
    // Only the newest formula step survives here; the comparison below still needs it to tell
    // whether the value changed.
    if (history_ == History::LastTick) {
        records_.clear();
        if (!formulaSteps_.empty())
            formulaSteps_.erase(formulaSteps_.begin(), formulaSteps_.end() - 1);
    }
    const double emitted = emittedFrequencyInF0(frequencyPosition);
    const double formula = static_cast<double>(
        emitted * static_cast<ext>(receivedFrequencyRatio(s.waveSpeed, s.sourceVelocity,
                                                          s.receiverVelocity, tick.receiverSide)));
    latestTime_ = tick.frameTime;
    emittedInF0_ = emitted;
    // A step is added only when the formula's value changes, so each one holds until the next.
    if (formulaSteps_.empty() || formulaSteps_.back().valueInF0 != formula)
        formulaSteps_.push_back({tick.frameTime, formula});
    if (tick.newEmittedPulse) {
        const std::int32_t n = *tick.newEmittedPulse;
        const double time = static_cast<double>(static_cast<ext>(n) * s.pulsePeriod);
        PulseRecord r{PulseRecord::Kind::Emitted, n, time, tick.emittedMarkRow, {}, {}, {}};
        if (lastEmittedTime_)
            r.sincePrevious = static_cast<double>(static_cast<ext>(time) - *lastEmittedTime_);
        lastEmittedTime_ = time;
        records_.push_back(r);
    }
    if (tick.arrival) {
        const double time = tick.frameTime;
        PulseRecord r{PulseRecord::Kind::Received,
                      tick.arrival->pulse,
                      time,
                      receivedMarkRow(tick.arrival->offset),
                      {},
                      {},
                      {}};
        if (lastArrivalTime_) {
            const ext since = static_cast<ext>(time) - *lastArrivalTime_;
            r.sincePrevious = static_cast<double>(since);
            // Two arrivals in one frame are 0 apart: the interval is kept, but no frequency, which
            // would divide by zero. With emitted 1, period 4 and arrivals 3.2 apart, the result is
            // 1.25.
            if (since > 0)
                r.measuredInF0 =
                    static_cast<double>(emitted * static_cast<ext>(s.pulsePeriod) / since);
        }
        r.formulaInF0 = formula;
        lastArrivalTime_ = time;
        records_.push_back(r);
    }
}

// Searches from the newest record back, so where marks overlap the later one wins. The pointer
// leads into records_ and is invalidated by the next clear or by a record that changes the vector.
const PulseRecord* RunMeasurements::atChartRow(PulseRecord::Kind kind, int row) const {
    for (auto r = records_.rbegin(); r != records_.rend(); ++r)
        if (r->kind == kind && (row == r->chartRow || row == r->chartRow - 1))
            return &*r;
    return nullptr;
}

}  // namespace sonicle2
