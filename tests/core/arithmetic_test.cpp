#include "core/arithmetic.h"

#include <gtest/gtest.h>

namespace sonicle2 {
namespace {

TEST(Arithmetic, RoundGoesToTheEvenIntegerOnTiesAndTruncGoesTowardZero) {
    struct Case {
        long double x;
        int round;
        int trunc;
    };
    const Case cases[] = {
        {0.5L, 0, 0},       {1.5L, 2, 1},       {2.5L, 2, 2},    {-2.5L, -2, -2},
        {147.5L, 148, 147}, {442.5L, 442, 442}, {2.9L, 3, 2},    {-2.9L, -3, -2},
        {-0.5L, 0, 0},      {0.49999L, 0, 0},   {-1.5L, -2, -1}, {7.0L, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
        EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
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
    EXPECT_EQ(Round(1e30L), kInt32Max);
    EXPECT_EQ(Round(-1e30L), kInt32Min);
    EXPECT_EQ(Round(2147483647.5L), kInt32Max);  // the tie's even neighbour is out of range
    EXPECT_EQ(Round(2147483647.4L), kInt32Max);
    EXPECT_EQ(Round(-2147483648.4L), kInt32Min);
    EXPECT_EQ(Trunc(2147483647.9L), kInt32Max);
    EXPECT_EQ(Trunc(1e30L), kInt32Max);
    EXPECT_EQ(Trunc(-1e30L), kInt32Min);
    EXPECT_EQ(addSat(kInt32Max, 5), kInt32Max);
    EXPECT_EQ(subSat(kInt32Min, 5), kInt32Min);
    EXPECT_EQ(addSat(590, 5), 595);
}

}  // namespace
}  // namespace sonicle2
