#include "model/run_measurements.h"

#include <cmath>

#include "model/doppler.h"
#include "model/pulse_charts.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

void RunMeasurements::clear(MotionOption option) {
    records_.clear();
    formulaSteps_.clear();
    settingsSteps_.clear();
    option_ = option;
    latestTime_ = 0;
    latestEndedRun_ = false;
    ++runNumber_;
    lastEmittedTime_.reset();
    firstArrivalTime_.reset();
    lastArrivalTime_.reset();
    showsStreams_ = false;
    passTime_.reset();
    startSide_.reset();
    lastStreamArrival_ = {};
}

void RunMeasurements::record(const SimulationState& s, const TickResult& tick,
                             int frequencyPosition) {
    if (history_ == History::LastTick) {
        records_.clear();
        if (!formulaSteps_.empty())
            formulaSteps_.erase(formulaSteps_.begin(), formulaSteps_.end() - 1);
        if (!settingsSteps_.empty())
            settingsSteps_.erase(settingsSteps_.begin(), settingsSteps_.end() - 1);
    }
    const double emitted = emittedFrequencyInF0(frequencyPosition);
    const double formula = static_cast<double>(
        emitted * static_cast<ext>(receivedFrequencyRatio(s.waveSpeed, s.sourceVelocity,
                                                          s.receiverVelocity, tick.receiverSide)));
    if (!startSide_)
        startSide_ = tick.receiverSide;
    showsStreams_ = tick.showsStreams;
    if (tick.pass)
        passTime_ = tick.frameTime;
    latestTime_ = tick.frameTime;
    latestEndedRun_ = tick.end.any();
    emittedInF0_ = emitted;
    if (formulaSteps_.empty() || formulaSteps_.back().valueInF0 != formula)
        formulaSteps_.push_back({tick.frameTime, formula});
    const SettingsStep settings{
        tick.frameTime, static_cast<double>(static_cast<ext>(s.sourceVelocity) / s.waveSpeed),
        static_cast<double>(static_cast<ext>(s.receiverVelocity) / s.waveSpeed), emitted};
    if (settingsSteps_.empty() ||
        settingsSteps_.back().sourceVelocityInC != settings.sourceVelocityInC ||
        settingsSteps_.back().receiverVelocityInC != settings.receiverVelocityInC ||
        settingsSteps_.back().emittedInF0 != settings.emittedInF0)
        settingsSteps_.push_back(settings);
    if (tick.newEmittedPulse) {
        const std::int32_t n = *tick.newEmittedPulse;
        const double time = static_cast<double>(static_cast<ext>(n) * s.pulsePeriod);
        PulseRecord r{
            PulseRecord::Kind::Emitted,   n, time, tick.emittedMarkRow, {}, {}, {}, {}, false,
            PassStream::EmittedBeforePass};
        if (lastEmittedTime_)
            r.sincePrevious = static_cast<double>(static_cast<ext>(time) - *lastEmittedTime_);
        lastEmittedTime_ = time;
        records_.push_back(r);
    }
    for (const Arrival& arrival : tick.arrivals) {
        const double time = tick.frameTime;
        PulseRecord r{PulseRecord::Kind::Received,
                      arrival.pulse,
                      time,
                      receivedMarkRow(arrival.offset),
                      {},
                      {},
                      {},
                      {},
                      false,
                      arrival.stream};
        // A frame that shows the two on one pixel shows the side before, while the pulse may
        // have come from the other side: such an arrival is a stretch of its own.
        const bool shared = s.sourceX == s.receiverX;
        if (!lastArrivalTime_)
            firstArrivalTime_ = time;
        if (tick.showsStreams)
            measureStream(r, s, emitted);
        else
            measureAcrossBoth(r, s, tick.receiverSide, emitted, formula, shared);
        lastArrivalTime_ = time;
        lastArrivalSide_ = tick.receiverSide;
        lastArrivalFormula_ = formula;
        lastArrivalShared_ = shared;
        records_.push_back(r);
    }
}

// The arrivals in the order they come, each from the one before: its interval, the frequency
// measured from it, the mean of its steady stretch so far, and the formula for its side.
void RunMeasurements::measureAcrossBoth(PulseRecord& r, const SimulationState& s, ReceiverSide side,
                                        double emitted, double formula, bool shared) {
    bool sameStretch = false;
    if (lastArrivalTime_) {
        const ext since = static_cast<ext>(r.time) - *lastArrivalTime_;
        r.sincePrevious = static_cast<double>(since);
        if (since > 0)
            r.measuredInF0 = static_cast<double>(emitted * static_cast<ext>(s.pulsePeriod) / since);
        r.spansPassing = side != lastArrivalSide_;
        sameStretch = !r.spansPassing && !shared && !lastArrivalShared_ &&
                      formula == lastArrivalFormula_ && since > 0;
    }
    if (sameStretch) {
        ++stretchIntervals_;
        r.meanInF0 = static_cast<double>(emitted * static_cast<ext>(s.pulsePeriod) *
                                         static_cast<ext>(stretchIntervals_) /
                                         (static_cast<ext>(r.time) - stretchStart_));
    } else {
        stretchStart_ = r.time;
        stretchIntervals_ = 0;
    }
    r.formulaInF0 = formula;
}

// Each stream on its own (a run in the faster-than-sound mode, where the two come at once): the
// time since its own arrival before, and the formula for the side its pulses travel to. Faster than
// sound the ratio there is negative (the pulses come latest first); its size is the rate they come
// at.
void RunMeasurements::measureStream(PulseRecord& r, const SimulationState& s, double emitted) {
    std::optional<double>& last = lastStreamArrival_[static_cast<std::size_t>(r.stream)];
    if (last) {
        const ext since = static_cast<ext>(r.time) - *last;
        r.sincePrevious = static_cast<double>(since);
        if (since > 0)
            r.measuredInF0 = static_cast<double>(emitted * static_cast<ext>(s.pulsePeriod) / since);
    }
    last = r.time;
    const ReceiverSide start = startSide_.value_or(ReceiverSide::RightOfSource);
    const ReceiverSide side = r.stream == PassStream::EmittedBeforePass ? start
                              : start == ReceiverSide::RightOfSource    ? ReceiverSide::LeftOfSource
                                                                     : ReceiverSide::RightOfSource;
    // At exactly the wave speed the pulses emitted before the pass pile up and come at once:
    // no finite rate.
    const double ratio =
        std::fabs(receivedFrequencyRatio(s.waveSpeed, s.sourceVelocity, s.receiverVelocity, side));
    if (std::isfinite(ratio))
        r.formulaInF0 = static_cast<double>(emitted * static_cast<ext>(ratio));
}

const PulseRecord* RunMeasurements::atChartRow(PulseRecord::Kind kind, int row) const {
    for (auto r = records_.rbegin(); r != records_.rend(); ++r)
        if (r->kind == kind && (row == r->chartRow || row == r->chartRow - 1))
            return &*r;
    return nullptr;
}

}  // namespace sonicle2
