#include "numeric/arithmetic.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sonicle2
