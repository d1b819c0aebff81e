// One frame of the scene for the state's simTime: where the two dots stand, and the shapes that
// show them and every wavefront that can be seen.
#pragma once

#include <cstdint>
#include <optional>

#include "model/geometry.h"
#include "model/shapes.h"
#include "model/simulation_state.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

// sourceStartX + Round(simTime * sourceVelocity), and the same for the receiver. (Inline, as
// the other small formulas of every tick: a call would pass the extended values through memory.)
inline std::int32_t sourceXAt(const SimulationState& s) {
    return addSat(s.sourceStartX, Round(static_cast<ext>(s.simTime) * s.sourceVelocity));
}

inline std::int32_t receiverXAt(const SimulationState& s) {
    return addSat(s.receiverStartX, Round(static_cast<ext>(s.simTime) * s.receiverVelocity));
}

// Whether a dot at x has left the track: both bounds are strict, so x = 5 and x = 595 are on it.
inline bool isOffTrack(const SimulationState& s, std::int32_t x) {
    return x > addSat(s.trackLength, kTrackStart) || x < kTrackStart;
}

// The frame's shapes: black background, source dot, receiver dot, then the rings of pulse 0 and
// of pulses 1..emittedCount in that order, leaving out those that cannot touch the scene (a
// circle wholly outside it or wholly around it draws no pixel). Reads sourceX, receiverX and
// emittedCount as this frame set them.
Scene composeScene(const SimulationState& s);

// Behind a source faster than sound, the Mach cone: its two lines, tangent to the wavefronts, as
// far as the oldest (pulse 0) reaches, in a box that holds every pixel they can draw. None while
// the source is not faster than sound or has not yet left pulse 0's circle.
std::optional<Shape> machCone(const SimulationState& s);

}  // namespace sonicle2
