// The one renderer: turns the core's shapes into pixels of a 32-bit image. The window draws every
// frame and chart mark with it, and the tests read what it draws. It needs nothing but the pixels.
//
// The rule. A box (x1, y1)-(x2, y2) has exclusive right and bottom edges. A filled box colours
// every pixel (x, y) with x1 <= x < x2 and y1 <= y < y2. A circle's box is square, of side
// x2 - x1 = d + 1, where d is the circle's diameter through the pixel centres; an empty box (as a
// radius-0 wavefront has) and a box that is not square draw nothing. Measured in half pixels from
// the centre, pixel (i, j) lies at K = 2i - (x1 + x2 - 1), Y = 2j - (y1 + y2 - 1); with pen width
// w it belongs to the outline when K^2 + Y^2 < (d + w)^2 and not K^2 + Y^2 < (d - w)^2 (the
// latter only when d > w): the pixels within w/2 of the circle, so a width-1 outline is one pixel
// thick and a width-2 outline two. The pixels inside the outline (K^2 + Y^2 < (d - w)^2) take the
// fill colour when the circle is filled. Everything is clipped to the image; any box that 32-bit
// coordinates can hold is drawn by the same integer arithmetic. A Mach cone's two lines follow the
// rule in model/shapes.h, within their box, also in integers alone.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "model/shapes.h"

namespace sonicle2 {

// How a pixel's 32 bits hold its colour.
enum class PixelOrder {
    Argb32,  // 0xAARRGGBB in the machine's byte order, as Qt's RGB32 and ARGB32 images are
    Rgba8,   // the bytes red, green, blue, alpha in turn, as a browser's canvas takes them
};

// Rows of 32-bit pixels, each row bytesPerLine after the one before.
struct PixelBuffer {
    std::uint8_t* bits;
    std::ptrdiff_t bytesPerLine;
    int width;
    int height;
    PixelOrder order = PixelOrder::Argb32;
};

// An opaque pixel of the colour, as 0xAARRGGBB.
constexpr std::uint32_t pixelOf(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// An opaque pixel of the colour in the order given.
constexpr std::uint32_t pixelOf(Rgb c, PixelOrder order) {
    if (order == PixelOrder::Argb32)
        return pixelOf(c);
    if constexpr (std::endian::native == std::endian::little)
        return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
    else
        return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
               0xFFu;
}

// Paints the shape onto the image.
void rasterize(const PixelBuffer& image, const Shape& shape);

}  // namespace sonicle2
