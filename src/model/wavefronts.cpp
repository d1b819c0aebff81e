#include "model/wavefronts.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/geometry.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {
namespace {

// The tests below run on `ext` for the unrounded circles, and on int64 for drawn ones: a drawn
// circle's centre and radius are 32-bit pixels, short of the ends of the range, so every square
// and sum stays below 2^63 and the test is exact (and cheap where `ext` is computed in software).
template <typename Number>
constexpr Number kMargin = 3;

// Squared distances from (cx, kTrackRow) to the nearest and to the farthest pixel of the scene.
template <typename Number>
Number nearestSquared(Number cx) {
    const Number dx =
        cx < 0 ? -cx : (cx > kSceneWidth - 1 ? cx - Number(kSceneWidth - 1) : Number{0});
    return dx * dx;  // the track row lies inside the scene, so dy is 0
}

template <typename Number>
Number farthestSquared(Number cx) {
    using std::abs;
    const Number left = abs(cx);
    const Number right = abs(Number(kSceneWidth - 1) - cx);
    const Number dx = left > right ? left : right;
    const Number dy = kTrackRow;  // rows 0 and 359 are 180 and 179 rows away
    return dx * dx + dy * dy;
}

// A circle of centre cx and radius r (either possibly off by `slack`) lies wholly outside the
// scene, or wholly contains it, with the margin to spare.
template <typename Number>
bool outside(Number cx, Number r, Number slack) {
    const Number reach = r + kMargin<Number> + slack;
    return r >= 0 && nearestSquared(cx) > reach * reach;
}

template <typename Number>
bool contains(Number cx, Number r, Number slack) {
    const Number inner = r - kMargin<Number> - slack;
    return inner > 0 && farthestSquared(cx) < inner * inner;
}

}  // namespace

Wavefront firstWavefront(const SimulationState& s) {
    return {s.sourceStartX, Round(static_cast<ext>(s.waveSpeed) * s.simTime)};
}

bool touchesScene(Wavefront w) {
    // A centre or radius held at the end of the 32-bit range (years of resumed frames) no longer
    // says where the circle is: such a circle is not drawn.
    if (w.radius == kInt32Max || w.centerX == kInt32Max || w.centerX == kInt32Min)
        return false;
    const std::int64_t cx = w.centerX;
    const std::int64_t r = w.radius;
    return !outside<std::int64_t>(cx, r, 0) && !contains<std::int64_t>(cx, r, 0);
}

PulseRange visiblePulses(const SimulationState& s) {
    // The bisection works on the unrounded circles, which no saturation bends, with a pixel of
    // slack for the rounding: every circle it leaves out is also left out by touchesScene.
    constexpr ext kSlack = 2;
    std::int64_t lo = 1;
    std::int64_t hi = s.emittedCount;
    if (hi < lo)
        return {1, 0};
    // The bisection needs every step between pulses to shrink the radius by more than it can
    // move the centre: the wave must outrun the source, as it does at every slider position.
    const ext shrink =
        (static_cast<ext>(s.waveSpeed) - abs(static_cast<ext>(s.sourceVelocity))) * s.pulsePeriod;
    if (!(shrink > 0))
        return {lo, hi};
    const PulseCircles circles(s);
    // First pulse that does not contain the scene: containment holds for a prefix.
    std::int64_t a = lo, b = hi + 1;
    while (a < b) {
        const std::int64_t mid = a + (b - a) / 2;
        const PulseCircles::Unrounded c = circles.unrounded(mid);
        if (contains(c.centerX, c.radius, kSlack))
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
        const PulseCircles::Unrounded c = circles.unrounded(mid);
        if (outside(c.centerX, c.radius, kSlack))
            b = mid;
        else
            a = mid + 1;
    }
    return {first, a - 1};
}

}  // namespace sonicle2
