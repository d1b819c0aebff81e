// The scene and the two pulse charts as the window holds them through a run, in plain pixel
// buffers: each tick's frame painted over the scene, its marks added to the charts. Any front end
// that shows these buffers shows what the desktop window shows for the same run and tick.
#pragma once

#include <cstdint>
#include <vector>

#include "model/simulation.h"
#include "render/raster.h"

namespace sonicle2 {

// One picture's pixels, row after row with no gap between rows.
struct Picture {
    Picture(int width, int height, PixelOrder order = PixelOrder::Argb32);
    PixelBuffer buffer();
    // Every pixel black again.
    void clear();
    int width;
    int height;
    PixelOrder order;
    std::vector<std::uint32_t> pixels;
};

struct RunPictures {
    // All three black, as Start leaves them.
    explicit RunPictures(PixelOrder order = PixelOrder::Argb32);
    // Paints what the tick returned: its frame (when it composed one) and its chart marks.
    // Returns which charts it changed (a chart's mark for the same row again changes nothing).
    struct ChartsChanged {
        bool emitted = false;
        bool received = false;
    };
    ChartsChanged show(const TickResult& result);
    // A new run's charts: black again. The scene keeps its frame until the next one.
    void clearCharts();

    Picture scene;
    Picture emitted;
    Picture received;

  private:
    std::int32_t lastEmittedMarkRow_ = -1;
};

}  // namespace sonicle2
