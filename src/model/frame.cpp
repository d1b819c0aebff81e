#include "model/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/geometry.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

Scene composeScene(const SimulationState& s) {
    Scene scene;
    scene.shapes.push_back(filledBox({0, 0, kSceneWidth, kSceneHeight}, kBlack));
    const auto dot = [&](std::int32_t x, Rgb colour) {
        const Box box{subSat(x, s.dotRadius), kTrackRow - s.dotRadius, addSat(x, s.dotRadius),
                      kTrackRow + s.dotRadius};
        scene.shapes.push_back(disc(box, colour, 2));
    };
    dot(s.sourceX, kRed);
    dot(s.receiverX, kAqua);  // on top where the two overlap

    // Wavefronts are red outlines over the dots.
    const auto circle = [&](Wavefront w) {
        if (!touchesScene(w))
            return;
        const Box box{subSat(w.centerX, w.radius), subSat(kTrackRow, w.radius),
                      addSat(w.centerX, w.radius), addSat(kTrackRow, w.radius)};
        scene.shapes.push_back(ring(box, kRed, 2));
    };
    circle(firstWavefront(s));
    // Only the pulses that may touch the scene are computed: after long resumed sessions the
    // rest are nearly all of them.
    const PulseRange range = visiblePulses(s);
    const PulseCircles circles(s);
    for (std::int64_t i = range.first; i <= range.last; ++i)
        circle(circles.of(i));
    if (const std::optional<Shape> cone = machCone(s))
        scene.shapes.push_back(*cone);
    return scene;
}

std::optional<Shape> machCone(const SimulationState& s) {
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(s.sourceVelocity));
    const std::int64_t c = static_cast<std::int64_t>(s.waveSpeed);
    if (v <= c)
        return std::nullopt;
    // Pulse 0's circle is centred where the source started; the tangent from the source to it
    // is sqrt(D^2 - R^2) long, and every later circle lies within the cone it spans.
    const std::int64_t distance = std::llabs(std::int64_t{s.sourceX} - s.sourceStartX);
    const std::int64_t radius = firstWavefront(s).radius;
    if (distance <= radius || distance > kInt32Max)
        return std::nullopt;
    const std::int64_t reachSquared = distance * distance - radius * radius;
    constexpr int kPen = 2;
    // The box: the tangent point lies sqrt(reach^2 (v^2 - c^2)) / v behind the apex and
    // reach c / v from the row; a pen and rounding's margin around it.
    const double reach = std::sqrt(static_cast<double>(reachSquared));
    const double along = reach * std::sqrt(static_cast<double>(v * v - c * c)) / v;
    const double across = reach * c / v;
    const std::int32_t direction = s.sourceVelocity > 0 ? -1 : 1;
    const auto far = static_cast<std::int64_t>(along) + 2 * kPen;
    const auto wide = static_cast<std::int64_t>(across) + 2 * kPen;
    const auto held = [](std::int64_t x) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, kInt32Min, kInt32Max));
    };
    const std::int64_t apex = s.sourceX;
    const Box box{held(direction > 0 ? apex - kPen : apex - far),
                  held(std::int64_t{kTrackRow} - wide),
                  held(direction > 0 ? apex + far + 1 : apex + kPen + 1),
                  held(std::int64_t{kTrackRow} + wide + 1)};
    Shape cone{Shape::Kind::MachCone, box, kYellow, kPen};
    cone.cone = {s.sourceX,
                 kTrackRow,
                 direction,
                 static_cast<std::int32_t>(v),
                 static_cast<std::int32_t>(c),
                 reachSquared};
    return cone;
}

}  // namespace sonicle2
