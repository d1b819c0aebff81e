#include "model/arrivals.h"

#include <algorithm>

namespace sonicle2 {

namespace {

// Counts an arrival of pulse n in the frame `s` holds and gives its chart offset.
std::int32_t countArrival(SimulationState& s) {
    if (s.receivedCount == 0)
        s.firstArrivalTime = s.simTime;
    s.receivedCount = addSat(s.receivedCount, 1);
    return Round((static_cast<ext>(s.simTime) - s.firstArrivalTime) *
                 static_cast<ext>(s.chartScale));
}

}  // namespace

std::optional<Arrival> detectArrival(SimulationState& s) {
    const std::int32_t n = s.receivedCount;
    if (arrivalGap(s, n) > 1)
        return std::nullopt;
    // Pulse n has reached the receiver, or passed it. It is counted also when its mark no
    // longer fits the chart.
    const std::int32_t offset = countArrival(s);
    return Arrival{n, offset};
}

void ArrivalsInAnyOrder::clear() {
    frame_ = 0;
    nextPulse_ = 0;
    waiting_.clear();
}

void ArrivalsInAnyOrder::schedule(std::int64_t frame, std::int32_t pulse) {
    waiting_.push_back({frame, pulse});
    std::push_heap(waiting_.begin(), waiting_.end(),
                   [](const Due& a, const Due& b) { return a.frame > b.frame; });
}

void ArrivalsInAnyOrder::lookAtAllNow(const SimulationState& s) {
    for (Due& d : waiting_)
        d.frame = frame_;  // all equal: still a heap
    // A frame's step of simTime grows every circle by waveSpeed * timeStep (1 px) and moves the
    // receiver, drawn in whole pixels, by less than |receiverVelocity| * timeStep + 1 (none when
    // it rests); the centres stay. A thousandth more covers the last bits of simTime's step.
    const ext step = s.timeStep;
    ext fall = static_cast<ext>(s.waveSpeed) * step;
    if (s.receiverVelocity != 0)
        fall = fall + abs(static_cast<ext>(s.receiverVelocity)) * step + 1;
    framesPerPixel_ = 1 / (fall * ext{1.001});
}

void ArrivalsInAnyOrder::detect(SimulationState& s, std::vector<Arrival>& out) {
    const auto later = [](const Due& a, const Due& b) { return a.frame > b.frame; };
    if (frame_ == 0 || s.sourceVelocity != sourceVelocity_ ||
        s.receiverVelocity != receiverVelocity_) {
        sourceVelocity_ = s.sourceVelocity;
        receiverVelocity_ = s.receiverVelocity;
        lookAtAllNow(s);
    }
    // The pulses emitted by this frame, and the one of the next frame, whose radius can lie
    // within a pixel below 0.
    const std::int32_t last = addSat(s.emittedCount, 1);
    for (; nextPulse_ <= last && nextPulse_ != kInt32Max; ++nextPulse_)
        schedule(frame_, nextPulse_);

    arrived_.clear();
    while (!waiting_.empty() && waiting_.front().frame <= frame_) {
        std::pop_heap(waiting_.begin(), waiting_.end(), later);
        const std::int32_t pulse = waiting_.back().pulse;
        waiting_.pop_back();
        const ext gap = arrivalGap(s, pulse);
        if (gap <= 1) {
            arrived_.push_back(pulse);
            continue;
        }
        // The gap stays above 1 for the frames from now until (gap - 1) / fall, fall being the
        // most it can shrink in one. (A wait is held below 2^31 frames, a year and more.)
        const ext frames = (gap - 1) * framesPerPixel_;
        const std::int64_t wait = frames < ext{1} ? 1 : std::int64_t{Trunc(frames)};
        schedule(frame_ + wait, pulse);
    }
    std::sort(arrived_.begin(), arrived_.end());
    for (const std::int32_t pulse : arrived_)
        out.push_back(Arrival{pulse, countArrival(s)});
    ++frame_;
}

}  // namespace sonicle2
