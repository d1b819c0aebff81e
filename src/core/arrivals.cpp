// The arrival step: has the next uncounted pulse reached the receiver by this frame?
//
// The receiver counts pulse n in the first frame in which its circle has reached it to within
// one pixel. The received-pulse chart marks each arrival chartScale px per time unit below the
// first arrival of the run, the emitted-pulse chart each emission chartScale px per time unit
// below simTime 0, so the two rows of markers share one scale: closer aqua markers than red
// ones mean a higher received frequency.
#include "arithmetic.h"
#include "simulation.h"

namespace sonicle2 {

void Simulation::impulsy(TickReport& report) {
    SimulationState& s = state_;
    const std::int32_t n = s.receivedCount;

    // Where pulse n left the source, unrounded (the drawn circle's centre is rounded; this test's
    // is not), and how far its circle has grown: negative before it is emitted.
    const double centre = static_cast<double>((static_cast<ext>(s.sourceVelocity) * s.pulsePeriod) *
                                                  static_cast<ext>(n) +
                                              static_cast<ext>(s.sourceStartX));
    const double radius = static_cast<double>(
        (static_cast<ext>(s.simTime) - static_cast<ext>(n) * s.pulsePeriod) * s.waveSpeed);
    const ext gap = std::fabs(static_cast<ext>(centre) - s.receiverX) - radius;
    if (gap > 1)
        return;

    // Pulse n has reached the receiver, or passed it.
    if (n == 0)
        s.firstArrivalTime = s.simTime;
    const std::int32_t offset =
        Round((static_cast<ext>(s.simTime) - s.firstArrivalTime) * static_cast<ext>(s.chartScale));
    report.arrived = true;
    report.arrivalPulse = n;
    report.arrivalOffset = offset;

    // Rows 2..479 are on the chart; an offset of exactly 480 (row 482) does not yet end the run.
    if (offset > 480) {
        stopRun();
        report.stoppedByChart = true;
    }
    // The marker is drawn and the pulse counted also when the chart is full.
    Canvas& chart = display_.wykres3();
    chart.setPenWidth(2);
    chart.setPenColor(clAqua);
    chart.moveTo(10, addSat(offset, 2));
    chart.lineTo(40, addSat(offset, 2));
    s.receivedCount = addSat(n, 1);
}

}  // namespace sonicle2
