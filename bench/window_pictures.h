// The scene and the two pulse charts as the window holds them, painted by the window's renderer
// from what a tick returned: what a frame costs the window, without the window.
#pragma once

#include <QImage>

#include "app/raster.h"
#include "model/geometry.h"
#include "model/pulse_charts.h"
#include "model/simulation.h"

namespace sonicle2 {

// The scene and the two charts as the window holds them.
struct WindowPictures {
    QImage scene{kSceneWidth, kSceneHeight, QImage::Format_RGB32};
    QImage emitted{kChartWidth, kChartHeight, QImage::Format_RGB32};
    QImage received{kChartWidth, kChartHeight, QImage::Format_RGB32};

    void show(const TickResult& result) {
        if (isOnChart(result.emittedMarkRow))
            rasterize(emitted, chartMark(result.emittedMarkRow, kEmittedMarkColour));
        for (const Shape& shape : result.scene.shapes)
            rasterize(scene, shape);
        for (const Shape& mark : receivedChartShapes(result))
            rasterize(received, mark);
    }
};

}  // namespace sonicle2
