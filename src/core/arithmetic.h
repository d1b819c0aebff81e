// The program's number rules.
//
// Doubles are what the state stores, but every formula is worked out in extended precision
// (a 64-bit significand), one operation at a time in the order it is written, and rounded to
// double only where a double variable is stored. `ext` is that working precision.
//
// Round and Trunc turn the extended value straight into a 32-bit integer: Round to the nearest
// integer with ties to the even one (Round(2.5) = 2, Round(147.5) = 148), Trunc toward zero.
// Neither rounds to double first: after one tick simTime * 5 lies just above 0.5 in extended
// precision and rounds to 1, while the same product rounded to double is exactly 0.5.
//
// Values beyond the 32-bit range cannot arise in a run; in sessions resumed for months they
// would, so both conversions saturate at the ends of the range instead of overflowing, and the
// integer sums of pixel positions saturate the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sonicle2 {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the simulation needs long double with a 64-bit significand (x87 extended)");

using ext = long double;

inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Nearest integer, ties to even, saturating; NaN (which no formula produces) gives 0.
inline std::int32_t Round(ext x) {
    if (x >= 2147483647.5L)
        return kInt32Max;
    if (x <= -2147483648.5L)
        return kInt32Min;
    if (x != x)
        return 0;
    // The default rounding mode is to nearest with ties to even, and lrint uses it.
    return static_cast<std::int32_t>(std::lrint(x));
}

// Integer part toward zero, saturating; NaN gives 0.
inline std::int32_t Trunc(ext x) {
    if (x >= 2147483648.0L)
        return kInt32Max;
    if (x <= -2147483649.0L)
        return kInt32Min;
    if (x != x)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x));
}

// a + b on 32-bit pixel values, held at the ends of the range instead of wrapping.
inline std::int32_t addSat(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > kInt32Max)
        return kInt32Max;
    if (sum < kInt32Min)
        return kInt32Min;
    return static_cast<std::int32_t>(sum);
}

inline std::int32_t subSat(std::int32_t a, std::int32_t b) {
    const std::int64_t diff = static_cast<std::int64_t>(a) - b;
    if (diff > kInt32Max)
        return kInt32Max;
    if (diff < kInt32Min)
        return kInt32Min;
    return static_cast<std::int32_t>(diff);
}

}  // namespace sonicle2
