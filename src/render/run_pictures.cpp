#include "render/run_pictures.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/pulse_charts.h"

namespace sonicle2 {

Picture::Picture(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, pixelOf(kBlack)) {}

PixelBuffer Picture::buffer() {
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::ptrdiff_t>(width) * 4,
            width, height};
}

RunPictures::RunPictures()
    : scene(kSceneWidth, kSceneHeight),
      emitted(kChartWidth, kChartHeight),
      received(kChartWidth, kChartHeight) {}

void RunPictures::show(const TickResult& result) {
    if (isOnChart(result.emittedMarkRow))
        rasterize(emitted.buffer(), chartMark(result.emittedMarkRow, kEmittedMarkColour));
    const PixelBuffer sceneBuffer = scene.buffer();
    for (const Shape& shape : result.scene.shapes)
        rasterize(sceneBuffer, shape);
    if (result.arrival)
        rasterize(received.buffer(),
                  chartMark(receivedMarkRow(result.arrival->offset), kReceivedMarkColour));
}

void RunPictures::clearCharts() {
    std::fill(emitted.pixels.begin(), emitted.pixels.end(), pixelOf(kBlack));
    std::fill(received.pixels.begin(), received.pixels.end(), pixelOf(kBlack));
}

}  // namespace sonicle2
