#include "model/arrivals.h"

#include "numeric/arithmetic.h"

namespace sonicle2 {

std::optional<Arrival> detectArrival(SimulationState& s) {
    const std::int32_t n = s.receivedCount;

    // Where pulse n left the source, unrounded (the drawn circle's centre is rounded; this test's
    // is not), and how far its circle has grown: negative before it is emitted.
    const double centre = static_cast<double>((static_cast<ext>(s.sourceVelocity) * s.pulsePeriod) *
                                                  static_cast<ext>(n) +
                                              static_cast<ext>(s.sourceStartX));
    const double radius = static_cast<double>(
        (static_cast<ext>(s.simTime) - static_cast<ext>(n) * s.pulsePeriod) * s.waveSpeed);
    const ext gap = abs(static_cast<ext>(centre) - s.receiverX) - radius;
    if (gap > 1)
        return std::nullopt;

    // Pulse n has reached the receiver, or passed it. It is counted also when its mark no
    // longer fits the chart.
    if (n == 0)
        s.firstArrivalTime = s.simTime;
    const std::int32_t offset =
        Round((static_cast<ext>(s.simTime) - s.firstArrivalTime) * static_cast<ext>(s.chartScale));
    s.receivedCount = addSat(n, 1);
    return Arrival{n, offset};
}

}  // namespace sonicle2
