// The two pulse charts beside the scene, 60 x 480 px each, time running down them on one scale
// (chartScale px per time unit). The emitted-pulse chart marks pulse n at its emission time from
// the start of the run; the received-pulse chart marks each arrival at its time after the run's
// first arrival. Red marks closer together than aqua ones mean a lower received frequency.
//
// A mark is a 2-pixel line from x = 10 to x = 40 (40 left out) at a row: it covers that row and
// the one above it. Rows below the chart are not seen.
#pragma once

#include <cstdint>

#include "model/geometry.h"
#include "model/shapes.h"
#include "model/simulation_state.h"

namespace sonicle2 {

inline constexpr Rgb kEmittedMarkColour = kRed;
inline constexpr Rgb kReceivedMarkColour = kAqua;

// A chart as Start leaves it: all black.
constexpr Shape chartBackground() {
    return filledBox({0, 0, kChartWidth, kChartHeight}, kBlack);
}

Shape chartMark(std::int32_t row, Rgb colour);

// Round((chartScale * pulsePeriod) * emittedCount) + 2: the mark of the pulse period now
// running, which every frame of that period marks again.
std::int32_t emittedMarkRow(const SimulationState& s);

// An arrival's mark lies its offset (chartScale px per time unit after the first arrival) below
// row 2.
std::int32_t receivedMarkRow(std::int32_t offset);

// Whether any pixel of a mark at this row lies on the chart.
constexpr bool isOnChart(std::int32_t row) {
    return row >= 0 && row <= kChartHeight;
}

}  // namespace sonicle2
