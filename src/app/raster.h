// The renderer drawing into a Qt image: the window's frames and chart marks, and the tests' copies.
#pragma once

#include <QImage>

#include "render/raster.h"

namespace sonicle2 {

// Paints the shape onto the image, which must be Format_RGB32 or Format_ARGB32.
inline void rasterize(QImage& image, const Shape& shape) {
    rasterize(PixelBuffer{image.bits(), image.bytesPerLine(), image.width(), image.height()},
              shape);
}

}  // namespace sonicle2
