// What a class measures on the two pulse charts: every pulse of the run as its chart marks it,
// with the time since the one before and, for a received pulse, the frequency that time gives
// beside the formula's.
//
// A received pulse's measured frequency is the emitted frequency times pulsePeriod over the time
// since the arrival before it. Arrivals are seen only at ticks, 0.1 time units apart, so a single
// interval can be off by up to a tick either way; the average over many converges on the formula.
// That average is kept for each steady stretch of a run (one formula in force, the receiver on
// one side): the number of intervals over the time they span, which is the harmonic mean of the
// single measurements. Their plain average would come out slightly high, as the scatter pushes it
// up. The interval that spans the passing belongs to neither side and starts the next stretch.
// An arrival in a frame that shows the two on one pixel is left out of the stretches on both
// sides: the side shown there is the one before, while the pulse may have come from the other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/motion_option.h"
#include "model/simulation.h"

namespace sonicle2 {

struct PulseRecord {
    enum class Kind { Emitted, Received };
    Kind kind;
    std::int32_t pulse;  // the pulse's number in the run, from 0
    double time;         // emitted: pulse * pulsePeriod; received: simTime of the arrival
    std::int32_t chartRow;
    // Received in a run that shows the two streams (TickResult::showsStreams), these three are
    // its stream's: the time since the arrival before it of its own stream, the frequency
    // measured from it, and the formula for the side its stream's pulses travel to, the size of
    // the Doppler ratio there (the side the receiver started on for the pulses emitted before
    // the pass, the other for the rest): f0 / (M - 1) and f0 / (M + 1) for a receiver at rest
    // and a source at Mach M > 1, no formula at exactly Mach 1, where the pulses emitted before
    // the pass come all at once. Such a run has no means and no interval spans the passing.
    std::optional<double> sincePrevious;  // time since the one before of its kind
    std::optional<double> measuredInF0;   // received, from the second arrival on
    std::optional<double> formulaInF0;    // received: the formula for the side at the arrival
    // Received: the mean of the measurements of its steady stretch so far, itself included;
    // none for the stretch's first arrival.
    std::optional<double> meanInF0;
    // Received: the arrival before it came with the receiver on the other side of the source.
    bool spansPassing = false;
    // Received: the side of the pass its pulse left the source on.
    PassStream stream = PassStream::EmittedBeforePass;

    friend bool operator==(const PulseRecord&, const PulseRecord&) = default;
};

// The formula's received frequency from a time on, until the next step.
struct FormulaStep {
    double time;
    double valueInF0;
    friend bool operator==(const FormulaStep&, const FormulaStep&) = default;
};

// The sliders' settings from a time on, until the next change (after the end of a run the
// sliders act at once). Velocities in units of the wave speed.
struct SettingsStep {
    double time;
    double sourceVelocityInC;
    double receiverVelocityInC;
    double emittedInF0;
    friend bool operator==(const SettingsStep&, const SettingsStep&) = default;
};

class RunMeasurements {
  public:
    // Whether every record of the run is kept (the window: for saving and for the charts'
    // readings), or only those of the last tick recorded (a stream that writes each as it
    // comes, in constant memory).
    enum class History { Whole, LastTick };
    explicit RunMeasurements(History history = History::Whole) : history_(history) {}

    // A new run, started with this motion option.
    void clear(MotionOption option);
    // Records what a tick marked, from the state after it and the frequency slider's position.
    void record(const SimulationState& state, const TickResult& tick, int frequencyPosition);

    // In the order the charts were marked: within a tick, the emitted pulse before the arrival.
    // With History::LastTick, only the last tick's.
    const std::vector<PulseRecord>& records() const { return records_; }

    // Where the formula's received frequency changed: at the run's first frame and wherever the
    // two passed each other.
    const std::vector<FormulaStep>& formulaSteps() const { return formulaSteps_; }
    // Where the settings changed: at the run's first frame and wherever a slider moved after
    // the end.
    const std::vector<SettingsStep>& settingsSteps() const { return settingsSteps_; }
    MotionOption motionOption() const { return option_; }
    // Whether the run shows the two streams (started in the faster-than-sound mode), and the
    // time of its pass once a frame has shown it.
    bool showsStreams() const { return showsStreams_; }
    std::optional<double> passTime() const { return passTime_; }
    // The time of the run's first arrival, once there is one.
    std::optional<double> firstArrivalTime() const { return firstArrivalTime_; }
    // The time of the last frame recorded, and the emitted frequency then.
    double latestTime() const { return latestTime_; }
    // Whether the last frame recorded ended the run.
    bool latestEndedRun() const { return latestEndedRun_; }
    double emittedInF0() const { return emittedInF0_; }
    // Counts the runs cleared, so that a view can tell a new run from more of the same.
    std::uint64_t runNumber() const { return runNumber_; }

    // The last record of a kind whose chart mark covers the row (a mark covers its row and the
    // one above), if any.
    const PulseRecord* atChartRow(PulseRecord::Kind kind, int row) const;

  private:
    void measureAcrossBoth(PulseRecord& r, const SimulationState& s, ReceiverSide side,
                           double emitted, double formula, bool shared);
    void measureStream(PulseRecord& r, const SimulationState& s, double emitted);

    History history_;
    std::vector<PulseRecord> records_;
    std::vector<FormulaStep> formulaSteps_;
    std::vector<SettingsStep> settingsSteps_;
    MotionOption option_ = MotionOption::ApproachingAndReceding;
    double latestTime_ = 0;
    bool latestEndedRun_ = false;
    double emittedInF0_ = 0;
    std::uint64_t runNumber_ = 0;
    std::optional<double> lastEmittedTime_;
    std::optional<double> firstArrivalTime_;
    std::optional<double> lastArrivalTime_;
    // The last arrival's side and formula, whether its frame showed the two on one pixel, and
    // where its steady stretch began.
    ReceiverSide lastArrivalSide_ = ReceiverSide::RightOfSource;
    double lastArrivalFormula_ = 0;
    bool lastArrivalShared_ = false;
    double stretchStart_ = 0;
    std::int64_t stretchIntervals_ = 0;
    bool showsStreams_ = false;
    std::optional<double> passTime_;
    std::optional<ReceiverSide> startSide_;                   // the side of the run's first frame
    std::array<std::optional<double>, 2> lastStreamArrival_;  // indexed by PassStream
};

}  // namespace sonicle2
