// The one renderer against its rule (render/raster.h), evaluated pixel by pixel by brute force: a
// table of boxes of every size from 0 to 40, pen widths 1 and 2, filled or not, placed inside the
// picture and across each of its edges; then circles far larger than the picture, up to the ends
// of the 32-bit range, whose arcs cross it. The same on every target the renderer is built for.
#include "render/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace sonicle2 {
namespace {

__extension__ typedef __int128 Wide;

constexpr std::uint32_t kBackground = 0xFF0A141E;
constexpr Rgb kPen{255, 0, 0};
constexpr Rgb kFill{0, 255, 255};

// A picture of 32-bit pixels in the window's order, filled with the background.
struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kBackground) {}
    PixelBuffer buffer() {
        return {reinterpret_cast<std::uint8_t*>(pixels.data()),
                static_cast<std::ptrdiff_t>(width * sizeof(std::uint32_t)), width, height};
    }
    std::uint32_t at(int i, int j) const { return pixels[static_cast<std::size_t>(j) * width + i]; }
};

// The rule, for one pixel.
std::uint32_t ruleAt(const Shape& s, std::int64_t i, std::int64_t j) {
    const Box& b = s.box;
    if (s.kind == Shape::Kind::FilledBox)
        return b.x1 <= i && i < b.x2 && b.y1 <= j && j < b.y2 ? pixelOf(s.pen) : kBackground;
    const std::int64_t side = std::int64_t{b.x2} - b.x1;
    if (side <= 0 || side != std::int64_t{b.y2} - b.y1)
        return kBackground;
    const Wide d = side - 1;
    const Wide k = Wide{2} * i - (std::int64_t{b.x1} + b.x2 - 1);
    const Wide y = Wide{2} * j - (std::int64_t{b.y1} + b.y2 - 1);
    const Wide distance = k * k + y * y;
    const Wide outer = d + s.penWidth;
    const Wide inner = d - s.penWidth;
    if (!(distance < outer * outer))
        return kBackground;
    if (inner > 0 && distance < inner * inner)
        return s.filled ? pixelOf(s.fill) : kBackground;
    return pixelOf(s.pen);
}

std::string describe(const Shape& s) {
    std::ostringstream out;
    out << (s.kind == Shape::Kind::FilledBox ? "box" : "circle") << " (" << s.box.x1 << ", "
        << s.box.y1 << ")-(" << s.box.x2 << ", " << s.box.y2 << ") pen " << s.penWidth
        << (s.filled ? " filled" : "");
    return out.str();
}

// Draws the shape on a fresh picture and compares every pixel with the rule.
testing::AssertionResult drawsByTheRule(const Shape& shape, int width, int height) {
    Picture picture(width, height);
    rasterize(picture.buffer(), shape);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (picture.at(i, j) != ruleAt(shape, i, j))
                return testing::AssertionFailure()
                       << describe(shape) << ": pixel (" << i << ", " << j << ") is " << std::hex
                       << picture.at(i, j) << ", the rule says " << ruleAt(shape, i, j);
    return testing::AssertionSuccess();
}

Shape filledRing(const Box& box, int penWidth) {
    Shape filled = ring(box, kPen, penWidth);
    filled.filled = true;
    filled.fill = kFill;
    return filled;
}

TEST(Raster, SmallShapesInsideAndAcrossEveryEdge) {
    // Where the box's top-left corner lies relative to a 64 x 48 picture's corner: inside, and
    // across each edge by part of the box.
    const struct {
        const char* where;
        int x;
        int y;
    } kOffsets[] = {{"inside", 12, 4},         {"across left", -15, 4},
                    {"across right", 50, 4},   {"across top", 12, -13},
                    {"across bottom", 12, 30}, {"across a corner", -9, -11}};
    for (const auto& offset : kOffsets) {
        SCOPED_TRACE(offset.where);
        for (int side = 0; side <= 40; ++side) {
            const Box box{offset.x, offset.y, offset.x + side, offset.y + side};
            ASSERT_TRUE(drawsByTheRule(filledBox(box, kPen), 64, 48));
            for (int pen = 1; pen <= 2; ++pen) {
                ASSERT_TRUE(drawsByTheRule(ring(box, kPen, pen), 64, 48));
                ASSERT_TRUE(drawsByTheRule(filledRing(box, pen), 64, 48));
            }
        }
    }
}

// An empty box (a wavefront of radius 0) and a box that is not square draw nothing.
TEST(Raster, EmptyAndOblongBoxesDrawNothing) {
    for (const Box box : {Box{20, 20, 20, 20}, Box{20, 20, 10, 10}, Box{10, 10, 30, 20}}) {
        Picture picture(64, 48);
        rasterize(picture.buffer(), ring(box, kPen, 2));
        rasterize(picture.buffer(), disc(box, kPen, 2));
        EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), kBackground), 64 * 48)
            << describe(ring(box, kPen, 2));
    }
}

// Circles whose centre and size reach far beyond the picture, to the ends of the 32-bit range,
// drawn by the same arithmetic: their arcs cross a 600 x 360 picture.
TEST(Raster, HugeCirclesCrossingThePicture) {
    const struct {
        const char* what;
        std::int64_t centreX;
        std::int64_t radius;
    } kCircles[] = {
        {"centre left, arc through the middle", -1000000, 1000300},
        {"centre right", 50000000, 49999700},
        {"centre on the track, radius 2^30", 300, std::int64_t{1} << 30},
        {"around the picture, just", 300, 340},
        {"centre far left, radius 2^31 - 200", -2147483000, 2147483000 + 400},
    };
    const auto at = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    for (const auto& c : kCircles) {
        SCOPED_TRACE(c.what);
        const Box box{at(c.centreX - c.radius), at(180 - c.radius), at(c.centreX + c.radius),
                      at(180 + c.radius)};
        EXPECT_TRUE(drawsByTheRule(ring(box, kPen, 2), 600, 360));
        EXPECT_TRUE(drawsByTheRule(filledRing(box, 1), 600, 360));
    }
}

// The largest box 32-bit coordinates hold: drawn without overflow, by the rule.
TEST(Raster, WholeIntegerRange) {
    const Box box{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_TRUE(drawsByTheRule(filledRing(box, 2), 600, 360));
    EXPECT_TRUE(drawsByTheRule(filledBox(box, kPen), 600, 360));
}

// The Mach cone against its formula, in floating point and without the integer rule's
// arithmetic: the lines leave the apex backwards at the half-angle asin(c / v) to the track, a
// pixel is on one when its centre lies within half the pen width of it, and the lines end below
// the tangent point of the oldest wavefront, reach cos(angle) behind the apex. Pixels within a
// hair of either edge are left to the rule.
struct ConeCase {
    const char* what;
    std::int32_t apexX;
    std::int32_t direction;
    std::int32_t speed;
    std::int64_t reachSquared;
};

TEST(Raster, MachConeLinesFollowTheirHalfAngle) {
    const ConeCase cases[] = {
        {"Mach 1.1 behind a source moving right", 560, -1, 11, 300 * 300},
        {"Mach 1.2, short", 400, -1, 12, 90 * 90 + 7},
        {"Mach 1.5", 590, -1, 15, 450 * 450},
        {"Mach 2 moving left", 20, 1, 20, 500 * 500},
        {"Mach 1.7, apex beyond the picture", 700, -1, 17, 800 * 800},
        {"Mach 2, apex left of the picture", -200, 1, 20, 700 * 700},
    };
    constexpr int kWidth = 600, kHeight = 360, kC = 10, kPenWidth = 2;
    for (const ConeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Shape shape{
            Shape::Kind::MachCone, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kPen, kPenWidth};
        shape.cone = {c.apexX, 180, c.direction, c.speed, kC, c.reachSquared};
        Picture picture(kWidth, kHeight);
        rasterize(picture.buffer(), shape);
        const long double angle = std::asin(static_cast<long double>(kC) / c.speed);
        const long double end =
            std::sqrt(static_cast<long double>(c.reachSquared)) * std::cos(angle);
        int drawn = 0;
        for (int j = 0; j < kHeight; ++j) {
            for (int i = 0; i < kWidth; ++i) {
                const long double dx = static_cast<long double>(i - c.apexX) * c.direction;
                const long double dy = std::fabs(static_cast<long double>(j - 180));
                const long double distance = std::fabs(dx * std::sin(angle) - dy * std::cos(angle));
                if (std::fabs(distance - kPenWidth / 2.0L) < 1e-9L || std::fabs(dx - end) < 1e-9L)
                    continue;
                const bool on = dx >= 0 && dx <= end && distance < kPenWidth / 2.0L;
                const std::uint32_t want = on ? pixelOf(kPen) : kBackground;
                ASSERT_EQ(picture.at(i, j), want) << "pixel (" << i << ", " << j << ")";
                drawn += on ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 100);
    }
    // The box clips: a box that holds only the apex's rows draws nothing elsewhere.
    Shape clipped{Shape::Kind::MachCone, {0, 170, 600, 191}, kPen, kPenWidth};
    clipped.cone = {590, 180, -1, 15, 450 * 450};
    Picture picture(kWidth, kHeight);
    rasterize(picture.buffer(), clipped);
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i)
            if (j < 170 || j >= 191) {
                ASSERT_EQ(picture.at(i, j), kBackground) << i << ", " << j;
            }
}

}  // namespace
}  // namespace sonicle2
