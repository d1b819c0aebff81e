/*
 * Keeps three pixel images across ticks: shapes are painted over what is already there, so the
 * charts build up mark by mark until clearCharts() blackens them.
 */
#include "render/run_pictures.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/pulse_charts.h"

namespace sonicle2 {

Picture::Picture(int w, int h, PixelOrder o)
    : width(w), height(h), order(o), pixels(static_cast<std::size_t>(w) * h, pixelOf(kBlack, o)) {}

// The view borrows the vector's memory, so it must not outlive this Picture or a resize of pixels.
PixelBuffer Picture::buffer() {
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::ptrdiff_t>(width) * 4,
            width, height, order};
}

void Picture::clear() {
    std::fill(pixels.begin(), pixels.end(), pixelOf(kBlack, order));
}

RunPictures::RunPictures(PixelOrder order)
    : scene(kSceneWidth, kSceneHeight, order),
      emitted(kChartWidth, kChartHeight, order),
      received(kChartWidth, kChartHeight, order) {}

RunPictures::ChartsChanged RunPictures::show(const TickResult& result) {
    ChartsChanged changed;
    // Only a repeat of the last painted row is skipped; rows 5, 5, 6 paint twice.
    if (isOnChart(result.emittedMarkRow) && result.emittedMarkRow != lastEmittedMarkRow_) {
        rasterize(emitted.buffer(), chartMark(result.emittedMarkRow, kEmittedMarkColour));
        lastEmittedMarkRow_ = result.emittedMarkRow;
        changed.emitted = true;
    }
    const PixelBuffer sceneBuffer = scene.buffer();
    // Later shapes cover earlier ones; with no shapes the previous frame stays.
    for (const Shape& shape : result.scene.shapes)
        rasterize(sceneBuffer, shape);
    const std::vector<Shape> marks = receivedChartShapes(result);
    const PixelBuffer receivedBuffer = received.buffer();
    for (const Shape& mark : marks)
        rasterize(receivedBuffer, mark);
    changed.received = !marks.empty();
    return changed;
}

void RunPictures::clearCharts() {
    emitted.clear();
    received.clear();
    // Without this reset, a new run whose first mark fell on the old run's last row would leave it
    // unpainted.
    lastEmittedMarkRow_ = -1;
}

}  // namespace sonicle2
