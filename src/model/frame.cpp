#include "model/frame.h"

#include "model/geometry.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

std::int32_t sourceXAt(const SimulationState& s) {
    return addSat(s.sourceStartX, Round(static_cast<ext>(s.simTime) * s.sourceVelocity));
}

std::int32_t receiverXAt(const SimulationState& s) {
    return addSat(s.receiverStartX, Round(static_cast<ext>(s.simTime) * s.receiverVelocity));
}

bool isOffTrack(const SimulationState& s, std::int32_t x) {
    return x > addSat(s.trackLength, kTrackStart) || x < kTrackStart;
}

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
    return scene;
}

}  // namespace sonicle2
