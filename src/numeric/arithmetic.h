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
//
// `ext` is the x87's own `long double` where the compiler has that format (x86), and Extended,
// the same format computed in software, everywhere else: aarch64 and WebAssembly have a 113-bit
// long double, MSVC a plain double, and either would round differently. Building with
// SONICLE2_SOFTWARE_EXTENDED takes Extended on x86 too, so both can be checked on one machine.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#if LDBL_MANT_DIG == 64 && !defined(SONICLE2_SOFTWARE_EXTENDED)
#define SONICLE2_NATIVE_EXTENDED 1
#else
#include "numeric/extended.h"
#endif

namespace sonicle2 {

#ifdef SONICLE2_NATIVE_EXTENDED
using ext = long double;

inline long double abs(long double x) {
    return std::fabs(x);
}
// The x87's fistp rounds in its current mode, which is the default, to nearest with ties to even:
// nothing here changes it. (std::llrint does the same through a library call.)
inline std::int64_t nearestInt64(long double x) {
    std::int64_t nearest;
    asm("fistpll %0" : "=m"(nearest) : "t"(x) : "st");
    return nearest;
}
// Toward zero without touching the rounding mode. A cast compiles to a switch of the x87's
// control word around its fistp and back (fnstcw, fldcw, fistp, fldcw), which on some processors
// stalls every call: most of a tick's time in an -O3 build. The nearest integer, moved one step
// toward zero where it lies beyond x, is the same integer (every int64 converts to long double
// exactly); beyond the int64 range and for NaN both give the x87's INT64_MIN.
inline std::int64_t truncatedInt64(long double x) {
    const std::int64_t nearest = nearestInt64(x);
    const long double back = static_cast<long double>(nearest);
    if (x >= 0 && back > x)
        return nearest - 1;
    if (x < 0 && back < x)
        return nearest + 1;
    return nearest;
}
#else
using ext = Extended;
#endif

inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Nearest integer, ties to even, saturating; NaN (which no formula produces) gives 0.
inline std::int32_t Round(ext x) {
    if (x >= ext{2147483647.5})
        return kInt32Max;
    if (x <= ext{-2147483648.5})
        return kInt32Min;
    if (x != x)
        return 0;
    return static_cast<std::int32_t>(nearestInt64(x));
}

// Integer part toward zero, saturating; NaN gives 0.
inline std::int32_t Trunc(ext x) {
    if (x >= ext{2147483648.0})
        return kInt32Max;
    if (x <= ext{-2147483649.0})
        return kInt32Min;
    if (x != x)
        return 0;
    return static_cast<std::int32_t>(truncatedInt64(x));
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
