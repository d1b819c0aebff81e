// What the frame tests share: shorthands for the two motion options they start runs with, and the
// shape a wavefront is drawn as.
#pragma once

#include "model/geometry.h"
#include "model/simulation.h"
#include "model/wavefronts.h"

namespace sonicle2::testing {

inline constexpr MotionOption kApproaching = MotionOption::Approaching;
inline constexpr MotionOption kBoth = MotionOption::ApproachingAndReceding;

// The shape a wavefront is drawn as: a red outline, 2 px wide, centred on the track.
inline Shape ringOf(Wavefront w) {
    return ring(
        {w.centerX - w.radius, kTrackRow - w.radius, w.centerX + w.radius, kTrackRow + w.radius},
        kRed, 2);
}

}  // namespace sonicle2::testing
