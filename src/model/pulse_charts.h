// The two pulse charts beside the scene, 60 x 480 px each, time running down them on one scale
// (chartScale px per time unit). The emitted-pulse chart marks pulse n at its emission time from
// the start of the run; the received-pulse chart marks each arrival at its time after the run's
// first arrival. Red marks closer together than aqua ones mean a lower received frequency.
//
// A mark is a 2-pixel line from x = 10 to x = 40 (40 left out) at a row: it covers that row and
// the one above it. Rows below the chart are not seen.
#pragma once

#include <cstdint>
#include <vector>

#include "model/arrivals.h"
#include "model/geometry.h"
#include "model/shapes.h"
#include "model/simulation.h"
#include "model/simulation_state.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

inline constexpr Rgb kEmittedMarkColour = kRed;
inline constexpr Rgb kReceivedMarkColour = kAqua;
// In a run in the faster-than-sound mode the received chart tells the two streams apart: the
// pulses emitted before the pass in a darker aqua (faster than sound they arrive after it, latest
// first), those emitted from the pass on in the received colour; and it marks the pass.
inline constexpr Rgb kReceivedBeforePassColour{0, 128, 128};
inline constexpr Rgb kPassMarkColour = kYellow;

// A chart as Start leaves it: all black.
constexpr Shape chartBackground() {
    return filledBox({0, 0, kChartWidth, kChartHeight}, kBlack);
}

Shape chartMark(std::int32_t row, Rgb colour);

// Round((chartScale * pulsePeriod) * emittedCount) + 2: the mark of the pulse period now
// running, which every frame of that period marks again.
inline std::int32_t emittedMarkRow(const SimulationState& s) {
    return addSat(
        Round((static_cast<ext>(s.chartScale) * s.pulsePeriod) * static_cast<ext>(s.emittedCount)),
        2);
}

// An arrival's mark lies its offset (chartScale px per time unit after the first arrival) below
// row 2.
std::int32_t receivedMarkRow(std::int32_t offset);

// The colour of an arrival's mark: the received colour, or in a run that shows the two streams,
// the shade of the arrival's stream.
constexpr Rgb receivedMarkColour(PassStream stream, bool showsStreams) {
    return showsStreams && stream == PassStream::EmittedBeforePass ? kReceivedBeforePassColour
                                                                   : kReceivedMarkColour;
}

// The pass on the received chart: a tick at each edge, x 0..7 and 52..59, covering the row and
// the one above it as a mark does, clear of the marks between x = 10 and 40 so that neither hides
// the other.
std::vector<Shape> passMark(std::int32_t row);

// What a tick marks on the received chart, in painting order: each arrival's mark in its colour,
// in the order of their pulse numbers (the frame's arrivals share a row: where both streams come
// in one frame, the shade of the later pulse's shows), then the pass.
std::vector<Shape> receivedChartShapes(const TickResult& tick);

// Whether any pixel of a mark at this row lies on the chart.
constexpr bool isOnChart(std::int32_t row) {
    return row >= 0 && row <= kChartHeight;
}

}  // namespace sonicle2
