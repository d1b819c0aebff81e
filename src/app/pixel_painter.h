// Straight-to-the-pixels drawing of the few shapes the frame uses, on a 32-bit image: solid
// rectangles, circles (filled, or rings of the pen's width) and horizontal lines. The frame of
// a long run draws dozens of large circles 50 times a second; stroking them as paths through
// QPainter costs some 20 us each, a scanline ring about a tenth of that.
//
// Geometry: a bounding box (x1, y1) - (x2, y2) has exclusive right and bottom edges, so its
// circle has the centre ((x1 + x2 - 1) / 2, (y1 + y2 - 1) / 2) in pixel coordinates and the
// radius (x2 - x1 - 1) / 2. A pen of width w covers the pixels within w / 2 of that outline.
// Everything is clipped to the image.
#pragma once

#include <QImage>
#include <cstdint>

namespace sonicle2::pixels {

// Whether a box is small enough for the integer arithmetic below; larger ones (months of
// resumed frames) are left to QPainter.
bool fits(int x1, int y1, int x2, int y2);

void fillRect(QImage& image, int x1, int y1, int x2, int y2, QRgb color);

// The circle of a square box: ring pixels (within penWidth / 2 of the outline) in `pen`, inner
// pixels in `brush` when fill is true.
void circle(QImage& image, int x1, int y1, int x2, int y2, int penWidth, QRgb pen, bool fill,
            QRgb brush);

// The line from (x1, y) to (x2, y), end point left out, covering penWidth rows: for width 2 the
// row above y and row y.
void horizontalLine(QImage& image, int x1, int x2, int y, int penWidth, QRgb color);

}  // namespace sonicle2::pixels
