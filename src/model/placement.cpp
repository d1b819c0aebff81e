#include "model/placement.h"

#include "numeric/arithmetic.h"

namespace sonicle2 {

double timeStepFor(double waveSpeed) {
    return static_cast<double>(ext{1} / waveSpeed);
}

double pulsePeriodFor(int frequencyPosition, double timeStep) {
    return static_cast<double>(static_cast<ext>(60 - frequencyPosition) * timeStep);
}

std::int32_t chartScaleFor(double s, double r) {
    const ext absS = abs(static_cast<ext>(s));
    const ext absR = abs(static_cast<ext>(r));
    const ext m = absR > absS ? absR : absS;
    return addSat(Round(ext{0.5} * m), 4);
}

StartPositions placeMovers(double sv, double rv, MotionOption m, std::int32_t trackLength) {
    // Each formula is evaluated as written, one extended operation at a time: L * 0.5 before the
    // bracket, L * r before the division by s.
    const ext s = sv;
    const ext r = rv;
    const ext L = trackLength;
    const std::int32_t near = 5;
    const std::int32_t far = addSat(trackLength, 5);
    const auto at = [](ext x) { return addSat(Round(x), 5); };

    if (s > r && r >= 0) {  // both move right (or the receiver rests), the source faster
        if (m == MotionOption::Approaching)
            return {near, at((1 - r / s) * L)};
        if (m == MotionOption::Receding)
            return {near, near};
        return {near, at(L * 0.5 * (1 - r / s))};
    }
    if (r > s && s >= 0) {  // both move right, the receiver faster
        if (m == MotionOption::Approaching)
            return {at((1 - s / r) * L), near};
        if (m == MotionOption::Receding)
            return {near, near};
        return {at(L * 0.5 * (1 - s / r)), near};
    }
    if (s < r && r <= 0) {  // both move left, the source faster
        if (m == MotionOption::Approaching)
            return {far, at(L * r / s)};
        if (m == MotionOption::Receding)
            return {far, far};
        return {far, at(L * 0.5 * (r / s + 1))};
    }
    if (r < s && s <= 0) {  // both move left, the receiver faster
        if (m == MotionOption::Approaching)
            return {at(L * s / r), far};
        if (m == MotionOption::Receding)
            return {far, far};
        return {at(L * 0.5 * (s / r + 1)), far};
    }
    // Opposite signs: they meet at the middle; the faster starts at the end it moves from.
    if (s > 0 && r < 0 && abs(r) <= abs(s))
        return {near, at(L * 0.5 * (abs(r / s) + 1))};
    if (s > 0 && r < 0 && abs(s) < abs(r))
        return {at(L * 0.5 * (1 - abs(s / r))), far};
    if (s < 0 && r > 0 && abs(s) <= abs(r))
        return {at(L * 0.5 * (abs(s / r) + 1)), near};
    if (s < 0 && r > 0 && abs(r) < abs(s))
        return {far, at(L * 0.5 * (1 - abs(r / s)))};
    // Equal velocities: the gap never changes.
    if (s == r && s > 0)
        return {at(L * 0.5), near};
    if (s == r && s < 0)
        return {at(L * 0.5), far};
    // Both at rest: fixed spots 100 px from each end.
    return {105, 495};
}

}  // namespace sonicle2
