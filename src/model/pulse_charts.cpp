/*
 * Turns a tick's arrivals and pass into boxes for the received chart, with saturating row
 * arithmetic so that far-off rows cannot wrap back onto it.
 */
#include "model/pulse_charts.h"

#include "numeric/arithmetic.h"

namespace sonicle2 {

Shape chartMark(std::int32_t row, Rgb colour) {
    // The bottom edge is left out: row 50 gives 49 to 51, painting 49 and 50.
    return filledBox({10, subSat(row, 1), 40, addSat(row, 1)}, colour);
}

std::int32_t receivedMarkRow(std::int32_t offset) {
    return addSat(offset, 2);
}

std::vector<Shape> receivedChartShapes(const TickResult& tick) {
    std::vector<Shape> shapes;
    for (const Arrival& a : tick.arrivals)
        shapes.push_back(
            chartMark(receivedMarkRow(a.offset), receivedMarkColour(a.stream, tick.showsStreams)));
    if (tick.passMarkRow) {
        const std::vector<Shape> pass = passMark(*tick.passMarkRow);
        shapes.insert(shapes.end(), pass.begin(), pass.end());
    }
    return shapes;
}

std::vector<Shape> passMark(std::int32_t row) {
    // The same two rows as chartMark, level with an arrival there.
    const std::int32_t top = subSat(row, 1), bottom = addSat(row, 1);
    return {filledBox({0, top, 8, bottom}, kPassMarkColour),
            filledBox({kChartWidth - 8, top, kChartWidth, bottom}, kPassMarkColour)};
}

}  // namespace sonicle2
