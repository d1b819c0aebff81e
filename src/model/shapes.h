// What a picture is made of: filled boxes and circles, each with its bounding box, colours and
// pen width, in drawing order. The core describes every frame and chart mark this way; the
// window turns them into pixels (render/raster.h says which pixels).
#pragma once

#include <cstdint>
#include <vector>

#include "model/rgb.h"

namespace sonicle2 {

// A bounding box in pixels; its right and bottom edges are exclusive, so (0, 0, 600, 360) is the
// whole scene.
struct Box {
    std::int32_t x1, y1, x2, y2;
    friend constexpr bool operator==(Box, Box) = default;
};

// The two lines of a Mach cone: from the apex along the track's row backwards (toward
// `direction`, +1 to larger x), at the half-angle asin(waveSpeed / speed) to the row, one above
// and one below it. A pixel whose centre lies dx >= 0 columns behind the apex and dy rows from
// it belongs to a line when its distance to the line is below half the pen width,
// |dx c - |dy| sqrt(v^2 - c^2)| < w v / 2, and the line has not yet reached the tangent point of
// the oldest wavefront, dx^2 v^2 <= reachSquared (v^2 - c^2), reachSquared being the square of
// the tangent's length from the apex. Worked out exactly in integers (render/raster.cpp).
struct ConeLines {
    std::int32_t apexX = 0, apexY = 0;
    std::int32_t direction = 1;
    std::int32_t speed = 0;      // v, the source's speed; more than waveSpeed
    std::int32_t waveSpeed = 0;  // c
    std::int64_t reachSquared = 0;
    friend constexpr bool operator==(ConeLines, ConeLines) = default;
};

struct Shape {
    enum class Kind { FilledBox, Circle, MachCone };
    Kind kind;
    Box box;           // a cone's: it draws nothing outside it
    Rgb pen;           // a filled box is all pen colour
    int penWidth = 0;  // the width of a circle's outline or a cone's lines
    bool filled = false;
    Rgb fill{};  // a filled circle's inside
    ConeLines cone{};

    friend constexpr bool operator==(const Shape&, const Shape&) = default;
};

constexpr Shape filledBox(Box box, Rgb colour) {
    return {Shape::Kind::FilledBox, box, colour, 0, true, colour};
}

constexpr Shape ring(Box box, Rgb pen, int penWidth) {
    return {Shape::Kind::Circle, box, pen, penWidth, false, {}};
}

constexpr Shape disc(Box box, Rgb colour, int penWidth) {
    return {Shape::Kind::Circle, box, colour, penWidth, true, colour};
}

// One frame of the scene: the background, the source dot, the receiver dot (on top of it), then
// one ring for each wavefront that can touch the scene, and last the Mach cone behind a source
// faster than sound.
struct Scene {
    std::vector<Shape> shapes;
};

}  // namespace sonicle2
