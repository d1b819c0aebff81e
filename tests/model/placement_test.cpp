#include "model/placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "model/slider_ranges.h"

namespace sonicle2 {

namespace {

constexpr MotionOption kApproaching = MotionOption::Approaching;
constexpr MotionOption kReceding = MotionOption::Receding;
constexpr MotionOption kBoth = MotionOption::ApproachingAndReceding;

TEST(Placement, KnownStartPositions) {
    struct Case {
        int s, r;
        MotionOption m;
        int S, R;
    };
    const Case cases[] = {
        // Equal velocities (cases 9, 10): the gap never changes, whatever the option.
        {3, 3, kApproaching, 300, 5},
        {3, 3, kReceding, 300, 5},
        {-3, -3, kApproaching, 300, 595},
        {-3, -3, kReceding, 300, 595},
        // Both at rest (case 11), any option.
        {0, 0, kApproaching, 105, 495},
        {0, 0, kReceding, 105, 495},
        {0, 0, kBoth, 105, 495},
        // One at rest.
        {5, 0, kApproaching, 5, 595},
        {5, 0, kReceding, 5, 5},
        {5, 0, kBoth, 5, 300},
        {0, -4, kApproaching, 5, 595},
        {0, -4, kReceding, 595, 595},
        {0, -4, kBoth, 300, 595},
        // Same direction.
        {5, 2, kApproaching, 5, 359},
        {5, 2, kReceding, 5, 5},
        {5, 2, kBoth, 5, 182},
        {2, 5, kApproaching, 359, 5},
        {2, 5, kBoth, 182, 5},
        {-5, -2, kApproaching, 595, 241},
        {-5, -2, kReceding, 595, 595},
        {-5, -2, kBoth, 595, 418},
        {-2, -5, kApproaching, 241, 595},
        {-2, -5, kBoth, 418, 595},
        // Opposite signs (cases 5 to 8, reached with option 2).
        {5, -2, kBoth, 5, 418},
        {2, -5, kBoth, 182, 595},
        {-2, 5, kBoth, 418, 5},
        {-5, 2, kBoth, 595, 182},
        {4, -4, kBoth, 5, 595},
        {-4, 4, kBoth, 595, 5},
        // Ties go to the even integer: 442.5 -> 442, 147.5 -> 148.
        {4, 1, kApproaching, 5, 447},
        {6, 3, kBoth, 5, 153},
        {6, -3, kBoth, 5, 447},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeMovers(c.s, c.r, c.m, 590), (StartPositions{c.S, c.R}))
            << "s=" << c.s << " r=" << c.r << " m=" << static_cast<int>(c.m);
    }
}

// The exact rational value num/den rounded to the nearest integer, ties to even.
std::int64_t roundRational(std::int64_t num, std::int64_t den) {
    if (den < 0)
        num = -num, den = -den;
    std::int64_t q = num / den;
    std::int64_t rem = num % den;
    if (rem < 0)
        q -= 1, rem += den;  // floor
    if (2 * rem > den || (2 * rem == den && q % 2 != 0))
        ++q;
    return q;
}

// An independent statement of the placement in exact integer arithmetic: every result must be
// the exact rational value rounded, for all slider velocities and options.
StartPositions exactPlacement(int s, int r, MotionOption m) {
    const std::int64_t L = 590;
    const auto at = [](std::int64_t num, std::int64_t den) {
        return static_cast<std::int32_t>(roundRational(num, den) + 5);
    };
    if (s == 0 && r == 0)
        return {105, 495};
    if (s == r)
        return {300, s > 0 ? 5 : 595};
    if ((s > 0 && r < 0) || (s < 0 && r > 0)) {
        // They meet at the middle; the faster one starts at the end it moves from, so the
        // slower one starts L/2 * (1 - |slow/fast|) from the middle on its own side.
        const int as = std::abs(s), ar = std::abs(r);
        if (as >= ar) {  // the source starts at its end
            const std::int32_t S = s > 0 ? 5 : 595;
            const std::int64_t fromLeft = s > 0 ? L * (ar + as) : L * (as - ar);  // over 2*as
            return {S, at(fromLeft, 2 * as)};
        }
        const std::int32_t R = r > 0 ? 5 : 595;
        const std::int64_t fromLeft = r > 0 ? L * (as + ar) : L * (ar - as);  // over 2*ar
        return {at(fromLeft, 2 * ar), R};
    }
    // Same direction (or one at rest): f is the faster, w the slower, both of one sign.
    const bool sourceFaster = std::abs(s) > std::abs(r);
    const int f = sourceFaster ? s : r;
    const int w = sourceFaster ? r : s;
    const bool right = f > 0;
    const std::int32_t end = right ? 5 : 595;
    if (m == kReceding)
        return {end, end};
    // The slower one starts k * L * (1 - w/f) from the faster one's end, k = 1 or 1/2, as the
    // fraction num/den; counted from the left that is L - num/den when they move left.
    const std::int64_t num = (m == kApproaching ? 2 : 1) * L * (f - w);
    const std::int64_t den = 2 * f;
    const std::int32_t slow = right ? at(num, den) : at(2 * L * f - num, den);
    return sourceFaster ? StartPositions{end, slow} : StartPositions{slow, end};
}

TEST(Placement, EveryPairEqualsTheExactValueRoundedAndStaysOnTheTrack) {
    for (const MotionOption m : kMotionOptions) {
        for (int s = kVelocityMin; s <= kVelocityMax; ++s) {
            for (int r = kVelocityMin; r <= kVelocityMax; ++r) {
                if (s == r && s != 0 && m == kBoth)
                    continue;  // refused
                if (s * r < 0 && m != kBoth)
                    continue;  // Start switches to approaching and receding
                const StartPositions got = placeMovers(s, r, m, 590);
                EXPECT_EQ(got, exactPlacement(s, r, m))
                    << "s=" << s << " r=" << r << " m=" << static_cast<int>(m);
                EXPECT_GE(got.sourceStartX, 5);
                EXPECT_LE(got.sourceStartX, 595);
                EXPECT_GE(got.receiverStartX, 5);
                EXPECT_LE(got.receiverStartX, 595);
            }
        }
    }
}

TEST(Placement, DerivedConstants) {
    const double timeStep = timeStepFor(10.0);
    EXPECT_EQ(timeStep, 0.1);
    EXPECT_EQ(pulsePeriodFor(20, timeStep), 4.0);
    EXPECT_EQ(pulsePeriodFor(21, timeStep), 3.9000000000000004);
    EXPECT_EQ(pulsePeriodFor(22, timeStep), 3.8000000000000003);
    EXPECT_EQ(pulsePeriodFor(23, timeStep), 3.7);
    EXPECT_EQ(pulsePeriodFor(40, timeStep), 2.0);

    const int scaleForLargerMagnitude[] = {4, 4, 5, 6, 6, 6, 7};
    for (int m = 0; m <= 6; ++m) {
        EXPECT_EQ(chartScaleFor(m, 0), scaleForLargerMagnitude[m]) << m;
        EXPECT_EQ(chartScaleFor(0, -m), scaleForLargerMagnitude[m]) << m;
        EXPECT_EQ(chartScaleFor(-m, m / 2), scaleForLargerMagnitude[m]) << m;
    }
}

}  // namespace
}  // namespace sonicle2
