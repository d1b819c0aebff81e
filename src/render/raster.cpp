#include "render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sonicle2 {
namespace {

// Squares of half-pixel distances reach 2^66 for boxes at the ends of the 32-bit range.
__extension__ typedef __int128 Wide;

// The image's pixels, fetched once per shape.
struct Pixels {
    explicit Pixels(const PixelBuffer& image)
        : bits(image.bits),
          stride(image.bytesPerLine),
          width(image.width),
          height(image.height),
          order(image.order) {}
    // Pixels from..to inclusive on row y, clipped.
    void span(std::int64_t y, std::int64_t from, std::int64_t to, std::uint32_t colour) const {
        if (y < 0 || y >= height)
            return;
        from = std::max<std::int64_t>(from, 0);
        to = std::min<std::int64_t>(to, width - 1);
        if (from > to)
            return;
        auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride);
        std::fill(row + from, row + to + 1, colour);
    }
    std::uint8_t* bits;
    std::int64_t stride;
    std::int64_t width;
    std::int64_t height;
    PixelOrder order;
};

// The smallest integer not below v / 2.
std::int64_t ceilHalf(std::int64_t v) {
    return v >= 0 ? (v + 1) / 2 : -((-v) / 2);
}

// For one row, the largest offset k (of the parity of the centre) with k^2 + Y^2 < bound: the
// row's pixels of a disk reach k half pixels either side of the centre. Walking the rows outward
// from the centre, the offset only shrinks. Square is the type the squares are worked in.
template <typename Square>
struct RowReach {
    Square bound;         // the squared diameter, in half pixels
    std::int64_t parity;  // of the centre's doubled column
    std::int64_t k = -1;  // -1 or less: no pixel on this row

    void start(Square y2) {
        const Square t = bound - y2;
        if (t <= 0) {
            k = -1;
            return;
        }
        k = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(t)));
        if (((k - parity) & 1) != 0)
            --k;
        while (Square{k + 2} * (k + 2) < t)
            k += 2;
        while (k >= 0 && Square{k} * k >= t)
            k -= 2;
    }
    void shrinkTo(Square y2) {
        const Square t = bound - y2;
        while (k >= 0 && Square{k} * k >= t)
            k -= 2;
    }
};

void fillBox(const Pixels& px, const Box& b, std::uint32_t colour) {
    const std::int64_t top = std::max<std::int64_t>(b.y1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(b.y2, px.height);
    for (std::int64_t y = top; y < bottom; ++y)
        px.span(y, b.x1, std::int64_t{b.x2} - 1, colour);
}

// The rows of a circle whose doubled centre is (sx, sy), diameter d and pen width w.
template <typename Square>
void circleRows(const Pixels& px, const Shape& shape, std::int64_t sx, std::int64_t sy,
                std::int64_t d, std::int64_t w) {
    const std::int64_t outer = d + w;
    const std::int64_t inner = d - w;
    RowReach<Square> out{Square{outer} * outer, sx & 1};
    RowReach<Square> in{inner > 0 ? Square{inner} * inner : 0, sx & 1};
    const std::uint32_t pen = pixelOf(shape.pen, px.order);
    const std::uint32_t fill = pixelOf(shape.fill, px.order);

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
        if (shape.filled)
            px.span(j, innerLeft, innerRight, fill);
    };
    const auto yOf = [sy](std::int64_t j) {
        const Square y = Square{2} * j - sy;
        return y * y;
    };

    // Rows at and below the centre, walked outward, each with its mirror image above the centre
    // (row sy - j); then the rows above whose mirrors lie below the image, walked outward too.
    const std::int64_t firstBelow = ceilHalf(sy);  // the first row with 2j - sy >= 0
    const std::int64_t below = std::max<std::int64_t>(firstBelow, 0);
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
    const std::int64_t above = std::min({firstBelow - 1, sy - px.height, px.height - 1});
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

void circle(const Pixels& px, const Shape& shape) {
    const Box& b = shape.box;
    const std::int64_t side = std::int64_t{b.x2} - b.x1;
    if (side <= 0 || side != std::int64_t{b.y2} - b.y1)
        return;
    const std::int64_t sx = std::int64_t{b.x1} + b.x2 - 1;  // twice the centre
    const std::int64_t sy = std::int64_t{b.y1} + b.y2 - 1;
    const std::int64_t d = side - 1;
    const std::int64_t w = shape.penWidth;
    // Within 2^30 half pixels every square fits 64 bits, as in every frame of a run; beyond, the
    // same rows are worked in 128 bits.
    constexpr std::int64_t kNarrow = std::int64_t{1} << 30;
    if (std::llabs(sx) < kNarrow && std::llabs(sy) < kNarrow && d + w < kNarrow)
        circleRows<std::int64_t>(px, shape, sx, sy, d, w);
    else
        circleRows<Wide>(px, shape, sx, sy, d, w);
}

// The sign of a - b sqrt(q), for b >= 0 and q >= 0, in integers alone.
int signOfDifference(Wide a, Wide b, Wide q) {
    if (b == 0 || q == 0)
        return (a > 0) - (a < 0);
    if (a <= 0)
        return -1;
    const Wide left = a * a;
    const Wide right = b * b * q;
    return left > right ? 1 : (left == right ? 0 : -1);
}

// The cone's rule (model/shapes.h) for the pixel dx columns behind the apex and dy rows from it.
bool onConeLine(const ConeLines& k, Wide q, std::int64_t width, std::int64_t dx, std::int64_t dy) {
    if (dx < 0)
        return false;
    const Wide v = k.speed;
    if (Wide{dx} * dx * v * v > Wide{k.reachSquared} * q)
        return false;
    // |2 dx c - 2 |dy| sqrt(q)| < w v: below on the one side, above on the other.
    const Wide twice = Wide{2} * dx * k.waveSpeed;
    const Wide b = Wide{2} * (dy < 0 ? -dy : dy);
    return signOfDifference(twice - width * v, b, q) < 0 &&
           signOfDifference(twice + width * v, b, q) > 0;
}

// Row by row, the few columns near where the line crosses the row are tested by the rule.
void cone(const Pixels& px, const Shape& shape) {
    const ConeLines& k = shape.cone;
    if (k.speed <= k.waveSpeed || k.waveSpeed <= 0 || shape.penWidth <= 0)
        return;
    const Wide q = Wide{k.speed} * k.speed - Wide{k.waveSpeed} * k.waveSpeed;
    const std::uint32_t pen = pixelOf(shape.pen, px.order);
    const double slope = std::sqrt(static_cast<double>(q)) / k.waveSpeed;
    const double halfWidth = static_cast<double>(shape.penWidth) * k.speed / (2.0 * k.waveSpeed);
    const std::int64_t top = std::max<std::int64_t>(shape.box.y1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(shape.box.y2, px.height);
    const std::int64_t left = std::max<std::int64_t>(shape.box.x1, 0);
    const std::int64_t right = std::min<std::int64_t>(shape.box.x2, px.width);
    for (std::int64_t j = top; j < bottom; ++j) {
        const std::int64_t dy = j - k.apexY;
        const double middle = static_cast<double>(dy < 0 ? -dy : dy) * slope;
        const auto from = static_cast<std::int64_t>(std::floor(middle - halfWidth)) - 1;
        const auto to = static_cast<std::int64_t>(std::ceil(middle + halfWidth)) + 1;
        for (std::int64_t dx = std::max<std::int64_t>(from, 0); dx <= to; ++dx) {
            const std::int64_t i = k.apexX + k.direction * dx;
            if (i >= left && i < right && onConeLine(k, q, shape.penWidth, dx, dy))
                px.span(j, i, i, pen);
        }
    }
}

}  // namespace

void rasterize(const PixelBuffer& image, const Shape& shape) {
    const Pixels px(image);
    switch (shape.kind) {
        case Shape::Kind::FilledBox:
            fillBox(px, shape.box, pixelOf(shape.pen, px.order));
            break;
        case Shape::Kind::Circle:
            circle(px, shape);
            break;
        case Shape::Kind::MachCone:
            cone(px, shape);
            break;
    }
}

}  // namespace sonicle2
