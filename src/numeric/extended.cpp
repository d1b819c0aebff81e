#include "numeric/extended.h"

#include <utility>

namespace sonicle2 {
namespace {

__extension__ using u128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

Extended packed(bool negative, int field, std::uint64_t significand) {
    return Extended::fromBits(static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)),
                              significand);
}

Extended zero(bool negative) {
    return packed(negative, 0, 0);
}
Extended infinity(bool negative) {
    return packed(negative, kMaxField, kIntegerBit);
}
Extended defaultNaN() {
    return packed(true, kMaxField, kIntegerBit | kQuietBit);
}

// The unpacked operand: value = significand * 2^(field - kBias - 63), where a subnormal (field 0)
// counts as field 1 without its integer bit.
struct Parts {
    bool negative;
    int field;
    std::uint64_t significand;
    bool isZero() const { return significand == 0 && field <= 1; }
    bool isSpecial() const { return field == kMaxField; }
    bool isInfinity() const { return isSpecial() && (significand << 1) == 0; }
};

Parts unpack(Extended x) {
    const int field = x.signAndExponent() & 0x7FFF;
    return {x.isNegative(), field == 0 ? 1 : field, x.significand()};
}

// x >> count, with every bit shifted out folded into the lowest bit so rounding still sees it.
u128 shiftRightJam(u128 x, int count) {
    if (count <= 0)
        return x;
    if (count >= 128)
        return x != 0 ? 1 : 0;
    return (x >> count) | ((x << (128 - count)) != 0 ? 1 : 0);
}

int leadingZeros(u128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// Rounds value = significand * 2^(field - kBias - 127) to the format, once. The significand's top
// bit is bit 127 (or the significand is 0); field may be below 1, for a subnormal result, or above
// the range, for an infinity.
Extended roundAndPack(bool negative, int field, u128 significand) {
    if (significand == 0)
        return zero(negative);
    if (field < 1) {
        significand = shiftRightJam(significand, 1 - field);
        field = 0;
    }
    auto upper = static_cast<std::uint64_t>(significand >> 64);
    const auto lower = static_cast<std::uint64_t>(significand);
    if (lower > kIntegerBit || (lower == kIntegerBit && (upper & 1) != 0)) {
        ++upper;
        if (upper == 0) {  // carried out of the top: 1.111...1 became 10.000...0
            upper = kIntegerBit;
            ++field;
        }
    }
    if (field == 0 && (upper & kIntegerBit) != 0)
        field = 1;  // a subnormal rounded up to the smallest normal number
    if (field >= kMaxField)
        return infinity(negative);
    return packed(negative, field, upper);
}

Extended normalizeRoundAndPack(bool negative, int field, u128 significand) {
    if (significand == 0)
        return zero(negative);
    const int shift = leadingZeros(significand);
    return roundAndPack(negative, field - shift, significand << shift);
}

Extended addMagnitudes(Parts a, Parts b, bool negativeResult) {
    if (a.field < b.field)
        std::swap(a, b);
    // Each significand moves up 63 bits: room for a carry above and 63 rounding bits below.
    const u128 big = static_cast<u128>(a.significand) << 63;
    const u128 small = shiftRightJam(static_cast<u128>(b.significand) << 63, a.field - b.field);
    return normalizeRoundAndPack(negativeResult, a.field + 1, big + small);
}

Extended subtractMagnitudes(Parts a, Parts b) {
    // a - b where both are taken with a's sign; the larger magnitude decides the result's sign.
    bool negative = a.negative;
    if (a.field < b.field || (a.field == b.field && a.significand < b.significand)) {
        std::swap(a, b);
        negative = !negative;
    }
    const u128 big = static_cast<u128>(a.significand) << 63;
    const u128 small = shiftRightJam(static_cast<u128>(b.significand) << 63, a.field - b.field);
    if (big == small)
        return zero(false);  // an exact zero difference is +0 when rounding to nearest
    return normalizeRoundAndPack(negative, a.field + 1, big - small);
}

Extended add(Extended x, Extended y, bool subtract) {
    Parts a = unpack(x);
    Parts b = unpack(y);
    if (subtract)
        b.negative = !b.negative;
    if (a.isSpecial() || b.isSpecial()) {
        if (x.isNaN() || y.isNaN())
            return defaultNaN();
        if (a.isSpecial() && b.isSpecial())
            return a.negative == b.negative ? infinity(a.negative) : defaultNaN();
        return infinity(a.isSpecial() ? a.negative : b.negative);
    }
    if (a.isZero() && b.isZero())
        return zero(a.negative && b.negative);
    // x + 0 is x, written in its usual form (a subnormal with its integer bit set becomes the
    // normal number it is, as the x87 writes it).
    if (a.isZero())
        return normalizeRoundAndPack(b.negative, b.field, static_cast<u128>(b.significand) << 64);
    if (b.isZero())
        return normalizeRoundAndPack(a.negative, a.field, static_cast<u128>(a.significand) << 64);
    if (a.negative == b.negative)
        return addMagnitudes(a, b, a.negative);
    b.negative = a.negative;
    return subtractMagnitudes(a, b);
}

// Moves a subnormal significand's top bit up to bit 63, lowering its field to match.
Parts normalized(Parts p) {
    const int shift = std::countl_zero(p.significand);
    p.significand <<= shift;
    p.field -= shift;
    return p;
}

}  // namespace

Extended Extended::fromDoubleInFull(double value) {
    Extended result;
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        result = fraction == 0
                     ? infinity(negative)
                     : packed(negative, kMaxField, kIntegerBit | kQuietBit | (fraction << 11));
    } else if (field == 0) {
        if (fraction == 0) {
            result = zero(negative);
        } else {  // a subnormal double: fraction * 2^-1074, normal in this format
            const int shift = std::countl_zero(fraction);
            result = packed(negative, -1074 + 63 - shift + kBias, fraction << shift);
        }
    } else {
        result = packed(negative, field - 1023 + kBias, kIntegerBit | (fraction << 11));
    }
    return result;
}

double Extended::toDoubleInFull() const {
    const Parts p = unpack(*this);
    const std::uint64_t sign = p.negative ? std::uint64_t{1} << 63 : 0;
    if (p.isSpecial()) {
        if ((p.significand << 1) == 0)
            return __builtin_bit_cast(double, sign | (std::uint64_t{0x7FF} << 52));
        return __builtin_bit_cast(double, sign | (std::uint64_t{0x7FF} << 52) |
                                              (std::uint64_t{1} << 51) |
                                              ((p.significand << 2) >> 13));
    }
    if (p.significand == 0)
        return __builtin_bit_cast(double, sign);
    const Parts n = normalized(p);
    const int exponent = n.field - kBias;  // value = significand * 2^(exponent - 63)
    if (exponent > 1023)
        return __builtin_bit_cast(double, sign | (std::uint64_t{0x7FF} << 52));
    // Keep 53 bits for a normal double; fewer for a subnormal one, whose last bit is 2^-1074.
    const int dropped = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    const u128 shifted = shiftRightJam(static_cast<u128>(n.significand) << 64, dropped);
    auto kept = static_cast<std::uint64_t>(shifted >> 64);
    const auto rest = static_cast<std::uint64_t>(shifted);
    if (rest > kIntegerBit || (rest == kIntegerBit && (kept & 1) != 0))
        ++kept;
    // The integer bit of a normal result lands on the exponent field's lowest bit, so adding the
    // field minus one works, and a carry out of the significand raises the exponent (to infinity
    // above the top of the range). A subnormal result has field 0 and may round up to the smallest
    // normal number the same way.
    const std::uint64_t fieldBelow =
        exponent >= -1022 ? static_cast<std::uint64_t>(exponent + 1023 - 1) << 52 : 0;
    return __builtin_bit_cast(double, sign | (fieldBelow + kept));
}

Extended Extended::sumInFull(Extended a, Extended b, bool subtract) {
    return add(a, b, subtract);
}

Extended Extended::productInFull(Extended x, Extended y) {
    const Parts a = unpack(x);
    const Parts b = unpack(y);
    const bool negative = a.negative != b.negative;
    if (a.isSpecial() || b.isSpecial()) {
        if (x.isNaN() || y.isNaN() || a.isZero() || b.isZero())
            return defaultNaN();
        return infinity(negative);
    }
    const u128 product = static_cast<u128>(a.significand) * b.significand;
    // value = product * 2^(a.field + b.field - 2 * kBias - 126)
    return normalizeRoundAndPack(negative, a.field + b.field - kBias + 1, product);
}

Extended operator/(Extended x, Extended y) {
    const Parts a = unpack(x);
    const Parts b = unpack(y);
    const bool negative = a.negative != b.negative;
    if (x.isNaN() || y.isNaN())
        return defaultNaN();
    if (a.isSpecial())
        return b.isSpecial() ? defaultNaN() : infinity(negative);
    if (b.isSpecial())
        return zero(negative);
    if (b.isZero())
        return a.isZero() ? defaultNaN() : infinity(negative);
    if (a.isZero())
        return zero(negative);
    const Parts n = normalized(a);
    const Parts d = normalized(b);
    // A quotient of 64 bits whatever the two significands: shift the dividend up by one bit less
    // when it is the larger one.
    const bool dividendLarger = n.significand >= d.significand;
    const u128 dividend = static_cast<u128>(n.significand) << (dividendLarger ? 63 : 64);
    const auto quotient = static_cast<std::uint64_t>(dividend / d.significand);
    const auto remainder = static_cast<std::uint64_t>(dividend % d.significand);
    // Below the quotient, a half bit and a sticky bit say where the remainder lies against half
    // the divisor: that is all rounding needs.
    std::uint64_t below = 0;
    if (remainder != 0) {
        const u128 twice = static_cast<u128>(remainder) << 1;
        below =
            twice > d.significand ? kIntegerBit | 1 : (twice == d.significand ? kIntegerBit : 1);
    }
    const u128 significand = (static_cast<u128>(quotient) << 64) | below;
    const int field = n.field - d.field + kBias - (dividendLarger ? 0 : 1);
    return roundAndPack(negative, field, significand);
}

namespace {

// The magnitude as one 128-bit number that orders as the values do: the exponent above the
// significand, a subnormal counted with the smallest normal exponent; 0 for both zeros.
u128 magnitudeOrder(Extended x) {
    const int field = x.signAndExponent() & 0x7FFF;
    if (field == 0 && x.significand() == 0)
        return 0;
    return (static_cast<u128>(field == 0 ? 1 : field) << 64) | x.significand();
}

}  // namespace

std::partial_ordering Extended::compareInFull(Extended x, Extended y) {
    if (x.isNaN() || y.isNaN())
        return std::partial_ordering::unordered;
    const u128 a = magnitudeOrder(x);
    const u128 b = magnitudeOrder(y);
    if (a == 0 && b == 0)
        return std::partial_ordering::equivalent;  // -0 == +0
    if (x.isNegative() != y.isNegative())
        return x.isNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    if (a == b)
        return std::partial_ordering::equivalent;
    return (a < b) != x.isNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
}

}  // namespace sonicle2
