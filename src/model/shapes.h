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

struct Shape {
    enum class Kind { FilledBox, Circle };
    Kind kind;
    Box box;
    Rgb pen;           // a filled box is all pen colour
    int penWidth = 0;  // the width of a circle's outline
    bool filled = false;
    Rgb fill{};  // a filled circle's inside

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
// one ring for each wavefront that can touch the scene.
struct Scene {
    std::vector<Shape> shapes;
};

}  // namespace sonicle2
