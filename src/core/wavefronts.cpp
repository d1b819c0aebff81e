#include "wavefronts.h"

#include "arithmetic.h"
#include "simulation.h"

namespace sonicle2 {
namespace {

constexpr ext kMargin = 3;

// Squared distances from (cx, kTrackRow) to the nearest and to the farthest pixel of the scene.
ext nearestSquared(std::int32_t cx) {
    const ext dx = cx < 0 ? ext{0} - cx : (cx > kSceneWidth - 1 ? ext(cx) - (kSceneWidth - 1) : 0);
    return dx * dx;  // the track row lies inside the scene, so dy is 0
}

ext farthestSquared(std::int32_t cx) {
    const ext left = ext(cx) - 0;
    const ext right = ext(kSceneWidth - 1) - cx;
    const ext dx = std::fabs(left) > std::fabs(right) ? std::fabs(left) : std::fabs(right);
    const ext dy = kTrackRow;  // rows 0 and 359 are 180 and 179 rows away
    return dx * dx + dy * dy;
}

bool whollyOutside(Wavefront w) {
    const ext reach = ext(w.radius) + kMargin;
    return w.radius >= 0 && nearestSquared(w.centerX) > reach * reach;
}

bool whollyContains(Wavefront w) {
    const ext inner = ext(w.radius) - kMargin;
    return inner > 0 && farthestSquared(w.centerX) < inner * inner;
}

}  // namespace

Wavefront firstWavefront(const SimulationState& s) {
    return {s.sourceStartX, Round(static_cast<ext>(s.waveSpeed) * s.simTime)};
}

Wavefront wavefrontOf(const SimulationState& s, std::int64_t i) {
    const ext age = static_cast<ext>(s.simTime) - static_cast<ext>(i) * s.pulsePeriod;
    const std::int32_t radius = Trunc(age * s.waveSpeed);
    const ext travelled =
        (static_cast<ext>(s.sourceVelocity) * s.pulsePeriod) * static_cast<ext>(i);
    return {addSat(s.sourceStartX, Round(travelled)), radius};
}

bool touchesScene(Wavefront w) {
    return !whollyOutside(w) && !whollyContains(w);
}

PulseRange visiblePulses(const SimulationState& s) {
    std::int64_t lo = 1;
    std::int64_t hi = s.emittedCount;
    if (hi < lo)
        return {1, 0};
    // The bisection needs every step between pulses to shrink the radius by more than it can
    // move the centre (rounding included); with the sliders' velocities it always does.
    const ext shrink =
        (static_cast<ext>(s.waveSpeed) - std::fabs(static_cast<ext>(s.sourceVelocity))) *
        s.pulsePeriod;
    if (!(shrink > 2))
        return {lo, hi};
    // First pulse that does not contain the scene: containment holds for a prefix.
    std::int64_t a = lo, b = hi + 1;
    while (a < b) {
        const std::int64_t mid = a + (b - a) / 2;
        if (whollyContains(wavefrontOf(s, mid)))
            a = mid + 1;
        else
            b = mid;
    }
    const std::int64_t first = a;
    // Last pulse not wholly outside: lying outside holds for a suffix.
    a = first;
    b = hi + 1;
    while (a < b) {
        const std::int64_t mid = a + (b - a) / 2;
        if (whollyOutside(wavefrontOf(s, mid)))
            b = mid;
        else
            a = mid + 1;
    }
    return {first, a - 1};
}

}  // namespace sonicle2
