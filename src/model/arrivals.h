// The arrival step: which pulses have reached the receiver by this frame?
//
// A pulse counts as received in the first frame in which its circle has reached the receiver to
// within one pixel, and the received-pulse chart marks the arrival chartScale px per time unit
// below the run's first arrival. Slower than sound (the velocities up to 0.6 of the wave speed)
// the circles reach the receiver in the order they left the source, so each frame needs to look
// only at the next pulse not yet counted. Faster than sound they can come in any order, several
// in one frame: ArrivalsInAnyOrder looks at every pulse not yet received.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/simulation_state.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

// Which side of the pass a pulse left the source on: emitted in a frame before the first frame
// that shows the receiver on the other side of the source than at the start, or from that frame
// on. Faster than sound, the pulses emitted before the pass arrive after it, latest first, while
// those emitted after it come in their order: two streams heard at once.
enum class PassStream { EmittedBeforePass, EmittedAfterPass };

struct Arrival {
    std::int32_t pulse;   // 0 for the first pulse of the run
    std::int32_t offset;  // Round((simTime - firstArrivalTime) * chartScale)
    PassStream stream = PassStream::EmittedBeforePass;
    friend constexpr bool operator==(Arrival, Arrival) = default;
};

// How far pulse n's circle is from the receiver placed in `s`: its centre's distance less its
// radius, negative once the receiver is inside it (and before the pulse is emitted, the radius
// being negative, the more so). The pulse has arrived when this is at most 1.
inline ext arrivalGap(const SimulationState& s, std::int32_t n) {
    // Where pulse n left the source, unrounded (the drawn circle's centre is rounded; this test's
    // is not), and how far its circle has grown: negative before it is emitted.
    const double centre = static_cast<double>((static_cast<ext>(s.sourceVelocity) * s.pulsePeriod) *
                                                  static_cast<ext>(n) +
                                              static_cast<ext>(s.sourceStartX));
    const double radius = static_cast<double>(
        (static_cast<ext>(s.simTime) - static_cast<ext>(n) * s.pulsePeriod) * s.waveSpeed);
    return abs(static_cast<ext>(centre) - s.receiverX) - radius;
}

// The arrival in the frame that `s` holds (receiverX already placed), if any, of the next pulse
// in order: the pulse is counted and the run's first arrival time set.
std::optional<Arrival> detectArrival(SimulationState& s);

// The arrivals of a run in which the pulses may come in any order. Each frame every pulse not yet
// received, up to the one emitted in the next frame, is looked at; not every pulse in every
// frame, though: a pulse that is g pixels short of arriving cannot arrive for a while, since the
// gap shrinks by at most a known amount a frame, and is looked at again only then. Pulses that
// never arrive (a receiver that leaves them behind faster than sound) so cost ever less.
class ArrivalsInAnyOrder {
  public:
    // A new run.
    void clear();

    // The arrivals in the frame that `s` holds (receiverX already placed), in the order of their
    // pulse numbers, appended to `out`: each is counted in receivedCount, and the first of the
    // run sets its first arrival time. Called once for every frame of the run.
    void detect(SimulationState& s, std::vector<Arrival>& out);

  private:
    struct Due {
        std::int64_t frame;  // the frame in which the pulse is looked at next
        std::int32_t pulse;
    };
    void schedule(std::int64_t frame, std::int32_t pulse);
    void lookAtAllNow(const SimulationState& s);

    std::int64_t frame_ = 0;      // frames of the run so far
    std::int32_t nextPulse_ = 0;  // the first pulse not yet looked at in this run
    std::vector<Due> waiting_;    // a heap, the earliest frame on top
    std::vector<std::int32_t> arrived_;
    // The velocities the waits were worked out with: a slider moved after the end of a run moves
    // the receiver and the centres at once, and every pulse is then looked at again.
    double sourceVelocity_ = 0;
    double receiverVelocity_ = 0;
    ext framesPerPixel_ = 0;  // 1 over the most a gap can shrink in a frame, a little less
};

// Rows 2..479 are on the chart; an offset of exactly 480 (row 482) does not yet end the run.
constexpr bool fillsReceivedChart(std::int32_t offset) {
    return offset > 480;
}

}  // namespace sonicle2
