// The arrival step: has the next pulse the receiver has not yet counted reached it by this frame?
//
// The receiver counts pulse n in the first frame in which that pulse's circle has reached it to
// within one pixel, and the received-pulse chart marks the arrival chartScale px per time unit
// below the run's first arrival.
#pragma once

#include <cstdint>
#include <optional>

#include "model/simulation_state.h"

namespace sonicle2 {

struct Arrival {
    std::int32_t pulse;   // 0 for the first pulse of the run
    std::int32_t offset;  // Round((simTime - firstArrivalTime) * chartScale)
    friend constexpr bool operator==(Arrival, Arrival) = default;
};

// The arrival in the frame that `s` holds (receiverX already placed), if any: the pulse is
// counted and the run's first arrival time set.
std::optional<Arrival> detectArrival(SimulationState& s);

// Rows 2..479 are on the chart; an offset of exactly 480 (row 482) does not yet end the run.
constexpr bool fillsReceivedChart(std::int32_t offset) {
    return offset > 480;
}

}  // namespace sonicle2
