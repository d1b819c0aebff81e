#include "pixel_painter.h"

#include <algorithm>
#include <cmath>

namespace sonicle2::pixels {
namespace {

constexpr std::int64_t kLimit = std::int64_t{1} << 28;

// The image's pixels, fetched once per shape.
struct Pixels {
    explicit Pixels(QImage& image)
        : bits(image.bits()),
          stride(image.bytesPerLine()),
          width(image.width()),
          height(image.height()) {}
    // Pixels from..to inclusive on row y, clipped.
    void span(std::int64_t y, std::int64_t from, std::int64_t to, QRgb color) const {
        if (y < 0 || y >= height)
            return;
        from = std::max<std::int64_t>(from, 0);
        to = std::min<std::int64_t>(to, width - 1);
        if (from > to)
            return;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + from, row + to + 1, color);
    }
    uchar* bits;
    std::int64_t stride;
    std::int64_t width;
    std::int64_t height;
};

// The smallest integer not below v / 2.
std::int64_t ceilHalf(std::int64_t v) {
    return v >= 0 ? (v + 1) / 2 : -((-v) / 2);
}

// Walks the rows of one half of a circle outward from its centre, keeping for a bound T(Y) the
// largest offset k (of the parity of the centre) with k * k < T(Y). Offsets are in half pixels:
// k = 2i - sx for column i, Y = 2j - sy for row j.
struct Bound {
    std::int64_t squared;  // (diameter in half pixels)^2
    std::int64_t k = -1;   // current offset; -1 or less: no pixel on this row
    std::int64_t parity;

    void start(std::int64_t y2) {
        const std::int64_t t = squared - y2;
        if (t <= 0) {
            k = -1;
            return;
        }
        k = static_cast<std::int64_t>(std::sqrt(static_cast<double>(t)));
        if (((k - parity) & 1) != 0)
            --k;
        while ((k + 2) * (k + 2) < t)
            k += 2;
        while (k >= 0 && k * k >= t)
            k -= 2;
    }
    // The next row outward: the bound only shrinks.
    void shrinkTo(std::int64_t y2) {
        const std::int64_t t = squared - y2;
        while (k >= 0 && k * k >= t)
            k -= 2;
    }
};

}  // namespace

bool fits(int x1, int y1, int x2, int y2) {
    return std::llabs(x1) < kLimit && std::llabs(x2) < kLimit && std::llabs(y1) < kLimit &&
           std::llabs(y2) < kLimit;
}

void fillRect(QImage& image, int x1, int y1, int x2, int y2, QRgb color) {
    const Pixels px(image);
    for (std::int64_t y = std::max(y1, 0); y < std::min<std::int64_t>(y2, px.height); ++y)
        px.span(y, x1, std::int64_t{x2} - 1, color);
}

void circle(QImage& image, int x1, int y1, int x2, int y2, int penWidth, QRgb pen, bool fill,
            QRgb brush) {
    const std::int64_t sx = std::int64_t{x1} + x2 - 1;  // twice the centre
    const std::int64_t sy = std::int64_t{y1} + y2 - 1;
    const std::int64_t d = std::int64_t{x2} - x1 - 1;  // the diameter of the outline
    const std::int64_t outer = d + penWidth;           // in half pixels: radius + width / 2
    const std::int64_t inner = d - penWidth;
    Bound out{outer * outer, -1, sx & 1};
    Bound in{inner > 0 ? inner * inner : 0, -1, sx & 1};
    const Pixels px(image);

    const auto row = [&](std::int64_t j) {
        // Columns i with k = 2i - sx: the disk |k| <= out.k, the hole |k| <= in.k.
        if (out.k < 0)
            return;
        const std::int64_t right = (sx + out.k) / 2;
        const std::int64_t left = sx - right;
        if (in.k < 0) {
            px.span(j, left, right, pen);
            return;
        }
        const std::int64_t innerRight = (sx + in.k) / 2;
        const std::int64_t innerLeft = sx - innerRight;
        px.span(j, left, innerLeft - 1, pen);
        px.span(j, innerRight + 1, right, pen);
        if (fill)
            px.span(j, innerLeft, innerRight, brush);
    };

    // Rows at and below the centre, walked outward, each with its mirror image above the centre
    // (row sy - j); then the rows above whose mirrors lie below the image, walked outward too.
    const std::int64_t firstBelow = ceilHalf(sy);  // the first row with 2j - sy >= 0
    const std::int64_t below = std::max<std::int64_t>(firstBelow, 0);
    const auto yOf = [sy](std::int64_t j) { return (2 * j - sy) * (2 * j - sy); };
    if (below < px.height) {
        out.start(yOf(below));
        in.start(yOf(below));
        for (std::int64_t j = below; j < px.height && out.k >= 0; ++j) {
            out.shrinkTo(yOf(j));
            in.shrinkTo(yOf(j));
            row(j);
            if (const std::int64_t mirror = sy - j;
                mirror != j && mirror >= 0 && mirror < px.height)
                row(mirror);
        }
    }
    const std::int64_t above =
        std::min({firstBelow - 1, sy - px.height, std::int64_t{px.height} - 1});
    if (above >= 0) {
        out.start(yOf(above));
        in.start(yOf(above));
        for (std::int64_t j = above; j >= 0 && out.k >= 0; --j) {
            out.shrinkTo(yOf(j));
            in.shrinkTo(yOf(j));
            row(j);
        }
    }
}

void horizontalLine(QImage& image, int x1, int x2, int y, int penWidth, QRgb color) {
    const int from = std::min(x1, x2 + 1);
    const int to = std::max(x1, x2) - (x2 >= x1 ? 1 : 0);
    const std::int64_t top = std::int64_t{y} - penWidth / 2;
    const Pixels px(image);
    for (std::int64_t row = top; row < top + std::max(penWidth, 1); ++row)
        px.span(row, from, to, color);
}

}  // namespace sonicle2::pixels
