#include "model/pulse_charts.h"

#include "numeric/arithmetic.h"

namespace sonicle2 {

Shape chartMark(std::int32_t row, Rgb colour) {
    return filledBox({10, subSat(row, 1), 40, addSat(row, 1)}, colour);
}

std::int32_t emittedMarkRow(const SimulationState& s) {
    return addSat(
        Round((static_cast<ext>(s.chartScale) * s.pulsePeriod) * static_cast<ext>(s.emittedCount)),
        2);
}

std::int32_t receivedMarkRow(std::int32_t offset) {
    return addSat(offset, 2);
}

}  // namespace sonicle2
