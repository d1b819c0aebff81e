#include "numeric/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace sonicle2 {
namespace {

TEST(Arithmetic, RoundGoesToTheEvenIntegerOnTiesAndTruncGoesTowardZero) {
    struct Case {
        double x;
        int round;
        int trunc;
    };
    const Case cases[] = {
        {0.5, 0, 0},       {1.5, 2, 1},       {2.5, 2, 2},    {-2.5, -2, -2},
        {147.5, 148, 147}, {442.5, 442, 442}, {2.9, 3, 2},    {-2.9, -3, -2},
        {-0.5, 0, 0},      {0.49999, 0, 0},   {-1.5, -2, -1}, {7.0, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << c.x;
        EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
    }
}

TEST(Arithmetic, ConversionsTakeTheExtendedValueNotTheDoubleOne) {
    // After one tick simTime is the double nearest 0.1, a little above it: times 5 it lies just
    // above 0.5 in extended precision, while the same product rounded to double is exactly 0.5.
    const double simTime = 0.1;
    const ext product = static_cast<ext>(simTime) * 5.0;
    EXPECT_EQ(static_cast<double>(product), 0.5);
    EXPECT_EQ(Round(product), 1);
    EXPECT_EQ(Round(static_cast<double>(product)), 0);
}

TEST(Arithmetic, ValuesBeyondTheIntegerRangeSaturate) {
    EXPECT_EQ(Round(ext{1e30}), kInt32Max);
    EXPECT_EQ(Round(ext{-1e30}), kInt32Min);
    EXPECT_EQ(Round(ext{2147483647.5}), kInt32Max);  // the tie's even neighbour is out of range
    EXPECT_EQ(Round(ext{2147483647.4}), kInt32Max);
    EXPECT_EQ(Round(ext{-2147483648.4}), kInt32Min);
    EXPECT_EQ(Trunc(ext{2147483647.9}), kInt32Max);
    EXPECT_EQ(Trunc(ext{1e30}), kInt32Max);
    EXPECT_EQ(Trunc(ext{-1e30}), kInt32Min);
    EXPECT_EQ(addSat(kInt32Max, 5), kInt32Max);
    EXPECT_EQ(subSat(kInt32Min, 5), kInt32Min);
    EXPECT_EQ(addSat(590, 5), 595);
}

#ifdef SONICLE2_NATIVE_EXTENDED
// The processor's integer conversions, taken without a change of rounding mode, against the
// library's llrint and the compiler's cast (which switches the mode): values at and beside
// integers and halves of every size, both signs, and random ones at every exponent.
TEST(Arithmetic, NativeConversionsGiveTheCastAndTheLibrarysResults) {
    std::vector<long double> values;
    for (int e = 0; e <= 62; ++e) {
        for (const long double k : {std::ldexp(1.0L, e), std::ldexp(1.0L, e) + 1,
                                    std::ldexp(3.0L, e) / 2, std::ldexp(1.0L, e) - 1}) {
            for (const long double at : {k, k + 0.5L, k - 0.5L, k + 0.25L, k - 0.75L}) {
                for (const long double x :
                     {at, std::nextafter(at, 0.0L),
                      std::nextafter(at, std::numeric_limits<long double>::infinity())}) {
                    values.push_back(x);
                    values.push_back(-x);
                }
            }
        }
    }
    std::mt19937_64 random(25);
    for (int i = 0; i < 200'000; ++i) {
        const auto significand = static_cast<long double>(random() | (1ull << 63));
        const int exponent = static_cast<int>(random() % 66) - 66;  // |x| from 2^-3 to below 2^63
        const long double x = std::ldexp(significand, exponent);
        values.push_back(random() % 2 ? x : -x);
    }
    for (const long double x : values) {
        if (!(std::fabs(x) < std::ldexp(1.0L, 63)))
            continue;
        ASSERT_EQ(truncatedInt64(x), static_cast<std::int64_t>(x)) << static_cast<double>(x);
        ASSERT_EQ(nearestInt64(x), std::llrint(x)) << static_cast<double>(x);
    }
    // Out of the int64 range, as for the cast on this processor: its integer indefinite.
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    for (const long double x : {std::ldexp(1.0L, 63), -std::ldexp(1.0L, 64), 1e30L,
                                std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_EQ(truncatedInt64(x), kIndefinite) << static_cast<double>(x);
        EXPECT_EQ(nearestInt64(x), kIndefinite) << static_cast<double>(x);
    }
}
#endif

}  // namespace
}  // namespace sonicle2
