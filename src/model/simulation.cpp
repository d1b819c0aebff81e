#include "model/simulation.h"

#include <algorithm>

#include "model/frame.h"
#include "model/placement.h"
#include "model/pulse_charts.h"
#include "model/slider_ranges.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

Simulation::Simulation() {
    state_.waveSpeed = 10.0;
}

void Simulation::setSourceVelocity(int position) {
    state_.sourceVelocity =
        std::clamp(position, velocityMin(supersonic_), velocityMax(supersonic_));
}

void Simulation::setReceiverVelocity(int position) {
    state_.receiverVelocity =
        std::clamp(position, velocityMin(supersonic_), velocityMax(supersonic_));
}

void Simulation::setSupersonic(bool on) {
    supersonic_ = on;
    // The velocities are always whole slider positions.
    setSourceVelocity(static_cast<int>(state_.sourceVelocity));
    setReceiverVelocity(static_cast<int>(state_.receiverVelocity));
}

StartCheck Simulation::checkStart(MotionOption option) const {
    const double s = state_.sourceVelocity;
    const double r = state_.receiverVelocity;
    // Equal non-zero velocities never pass each other.
    if (s == r && s != 0 && option == MotionOption::ApproachingAndReceding)
        return StartCheck::RefuseEqualVelocities;
    // Opposite signs always pass each other. A product of exactly 0 (one of them at rest) never
    // asks.
    if (static_cast<ext>(s) * r < 0 && option != MotionOption::ApproachingAndReceding)
        return StartCheck::AskOppositeSigns;
    return StartCheck::Go;
}

void Simulation::start(int frequencyPosition, MotionOption option) {
    if (!canStart(control_))
        return;  // a run in progress cannot be started again
    frequencyPosition = std::clamp(frequencyPosition, kFrequencyMin, kFrequencyMax);
    state_.simTime = 0;
    state_.trackLength = 590;
    state_.dotRadius = 5;
    state_.timeStep = timeStepFor(state_.waveSpeed);
    state_.pulsePeriod = pulsePeriodFor(frequencyPosition, state_.timeStep);
    state_.receivedCount = 0;
    state_.chartScale = chartScaleFor(state_.sourceVelocity, state_.receiverVelocity);
    const StartPositions at =
        placeMovers(state_.sourceVelocity, state_.receiverVelocity, option, state_.trackLength);
    state_.sourceStartX = at.sourceStartX;
    state_.receiverStartX = at.receiverStartX;
    markedEmittedCount_ = -1;
    // Where the two start together, the receiver is on the side it moves off to.
    const bool receiverRight = at.receiverStartX != at.sourceStartX
                                   ? at.receiverStartX > at.sourceStartX
                                   : state_.receiverVelocity >= state_.sourceVelocity;
    receiverSide_ = receiverRight ? ReceiverSide::RightOfSource : ReceiverSide::LeftOfSource;
    startSide_ = receiverSide_;
    passTime_.reset();
    lastPulseBeforePass_ = 0;
    passMarked_ = false;
    runInAnyOrder_ = supersonic_;
    anyOrder_.clear();
    control_ = afterStart(control_);
}

void Simulation::pause() {
    control_ = afterPause(control_);
}

void Simulation::resume() {
    control_ = afterResume(control_);
}

TickResult Simulation::tick(SceneOutput output) {
    SimulationState& s = state_;
    TickResult result;
    result.frameTime = s.simTime;

    s.sourceX = sourceXAt(s);
    s.receiverX = receiverXAt(s);
    result.end.sourceLeftTrack = isOffTrack(s, s.sourceX);
    result.end.receiverLeftTrack = isOffTrack(s, s.receiverX);

    if (s.receiverX != s.sourceX)
        receiverSide_ =
            s.receiverX > s.sourceX ? ReceiverSide::RightOfSource : ReceiverSide::LeftOfSource;
    result.receiverSide = receiverSide_;
    if (!passTime_ && receiverSide_ != startSide_) {
        // The frame before this one drew the last pulse emitted before the pass.
        passTime_ = s.simTime;
        lastPulseBeforePass_ = s.emittedCount;
        result.pass = true;
    }

    s.emittedCount = Trunc(static_cast<ext>(s.simTime) / s.pulsePeriod);
    result.emittedMarkRow = emittedMarkRow(s);
    if (s.emittedCount != markedEmittedCount_) {
        result.newEmittedPulse = s.emittedCount;
        markedEmittedCount_ = s.emittedCount;
    }

    if (output == SceneOutput::Compose)
        result.scene = composeScene(s);
    if (s.emittedCount >= 1) {
        const Wavefront newest = wavefrontOf(s, s.emittedCount);
        s.waveRadius = newest.radius;
        s.waveCenterX = newest.centerX;
    }

    if (runInAnyOrder_) {
        anyOrder_.detect(s, result.arrivals);
    } else if (const std::optional<Arrival> next = detectArrival(s)) {
        result.arrivals.push_back(*next);
    }
    for (Arrival& a : result.arrivals) {
        if (passTime_ && a.pulse > lastPulseBeforePass_)
            a.stream = PassStream::EmittedAfterPass;
        // All the frame's arrivals share its offset.
        result.end.receivedChartFull = fillsReceivedChart(a.offset);
    }
    result.showsStreams = runInAnyOrder_;
    if (runInAnyOrder_ && passTime_ && !passMarked_ && s.receivedCount > 0) {
        // On the received chart's scale, as an arrival at the pass's frame would be marked. The
        // chart's time begins at the first arrival: a pass that came earlier still than the
        // chart's top row is marked in that row, so that it stays in view.
        const std::int32_t row = receivedMarkRow(Round(
            (static_cast<ext>(*passTime_) - s.firstArrivalTime) * static_cast<ext>(s.chartScale)));
        result.passMarkRow = std::max(row, TickResult::kTopPassMarkRow);
        passMarked_ = true;
    }

    // The frame that ended the run is still shown, and simTime still advances.
    if (result.end.any())
        control_ = afterRunEnded(control_);
    // simTime is never recomputed from a tick count: its drift in the last bits decides some
    // roundings (emittedCount steps at tick 81 of a 4.0 period, not at tick 80).
    s.simTime = static_cast<double>(static_cast<ext>(s.simTime) + s.timeStep);
    return result;
}

}  // namespace sonicle2
