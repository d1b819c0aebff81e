// Extended: a number with a 64-bit significand and a 15-bit exponent, computed in software so that
// every target gets the results of the x87's extended format bit for bit.
//
// It is laid out as the x87 keeps such a number: a sign, a biased exponent (bias 16383) and a
// significand whose top bit is the explicit integer bit. Every operation rounds once, to nearest
// with ties to even, as the x87 does in its default mode; results too small for the normal range
// become subnormal (rounded once, at the subnormal's own precision), results too large become
// infinity. Conversions from integers up to 64 bits and from double are exact; the conversion to
// double rounds to nearest, ties to even, with double's own subnormals and overflow.
//
// NaN and infinity: an invalid operation (0/0, inf - inf, 0 * inf) gives the x87's default NaN
// (negative, significand 0xC000000000000000); an operation on a NaN gives a NaN whose payload is
// not kept. x / 0 gives a signed infinity. A running simulation produces neither.
//
// The type holds no state beyond its own bits; nothing here reads or sets a global mode.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace sonicle2 {

class Extended {
  public:
    constexpr Extended() = default;

    template <std::integral Integer>
    constexpr Extended(Integer value) {  // NOLINT(google-explicit-constructor): as native numbers
        if constexpr (std::is_signed_v<Integer>) {
            const bool negative = value < 0;
            const auto magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
            *this = fromMagnitude(negative, magnitude);
        } else {
            *this = fromMagnitude(false, static_cast<std::uint64_t>(value));
        }
    }

    Extended(double value) {  // NOLINT(google-explicit-constructor)
        const auto bits = __builtin_bit_cast(std::uint64_t, value);
        const auto field = static_cast<int>((bits >> 52) & 0x7FF);
        const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
        if (field - 1u < 0x7FEu) {  // a normal double
            signAndExponent_ = static_cast<std::uint16_t>(sign | (field - 1023 + kBias));
            significand_ = kIntegerBit | (bits << 11);
        } else if ((bits << 1) == 0) {
            signAndExponent_ = sign;
        } else {
            *this = fromDoubleInFull(value);
        }
    }

    explicit operator double() const {
        const int exponent = field() - kBias;
        if (isNormal() && exponent + 1022 >= 0 && exponent <= 1023) {
            // Keep the top 53 bits, ties to even. The integer bit lands on the exponent field's
            // lowest bit, so the field goes in less one, and a carry out of the significand
            // raises the exponent (to infinity above the top of the range).
            const std::uint64_t sign = static_cast<std::uint64_t>(signAndExponent_ >> 15) << 63;
            const std::uint64_t rest = significand_ & 0x7FF;
            std::uint64_t kept = significand_ >> 11;
            if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0))
                ++kept;
            const auto fieldBelow = static_cast<std::uint64_t>(exponent + 1023 - 1) << 52;
            return __builtin_bit_cast(double, sign | (fieldBelow + kept));
        }
        if (field() == 0 && significand_ == 0)
            return isNegative() ? -0.0 : 0.0;
        return toDoubleInFull();
    }

    // The x87 bit fields: the sign and the biased exponent in 16 bits, the significand in 64.
    static constexpr Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        Extended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t signAndExponent() const { return signAndExponent_; }
    constexpr std::uint64_t significand() const { return significand_; }

    constexpr bool isNaN() const { return field() == 0x7FFF && (significand_ << 1) != 0; }
    constexpr bool isNegative() const { return (signAndExponent_ & 0x8000) != 0; }

    friend Extended operator+(Extended a, Extended b) { return sum(a, b, false); }
    friend Extended operator-(Extended a, Extended b) { return sum(a, b, true); }
    friend Extended operator*(Extended a, Extended b) { return product(a, b); }
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) {
        return fromBits(static_cast<std::uint16_t>(a.signAndExponent_ ^ 0x8000), a.significand_);
    }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Ordered as numbers: -0 equals +0, and a NaN is unordered with everything, itself included.
    friend std::partial_ordering operator<=>(Extended a, Extended b) {
        if (!a.isOrdinaryOrZero() || !b.isOrdinaryOrZero())
            return compareInFull(a, b);
        const i128 x = a.signedKey();
        const i128 y = b.signedKey();
        return x < y   ? std::partial_ordering::less
               : x > y ? std::partial_ordering::greater
                       : std::partial_ordering::equivalent;
    }
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

  private:
    __extension__ using u128 = unsigned __int128;
    __extension__ using i128 = __int128;
    static constexpr int kBias = 16383;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    // The operations come twice: inline, for the numbers a run works with (ordinary operands
    // giving an ordinary result), and in full, out of line, for everything else (zeros,
    // subnormals, overflow, infinities and NaNs, operands too far apart in size to line up in
    // 128 bits). The inline forms round exactly as the full ones do, and hand every case they
    // do not cover to them.
    static Extended sum(Extended a, Extended b, bool subtract);
    static Extended product(Extended a, Extended b);
    static Extended sumInFull(Extended a, Extended b, bool subtract);
    static Extended productInFull(Extended a, Extended b);
    static Extended fromDoubleInFull(double value);
    double toDoubleInFull() const;
    static std::partial_ordering compareInFull(Extended a, Extended b);

    constexpr int field() const { return signAndExponent_ & 0x7FFF; }
    // An ordinary number: not zero, subnormal, infinite or NaN, with its integer bit set.
    constexpr bool isNormal() const {
        return field() - 1u < 0x7FFEu && (significand_ & kIntegerBit) != 0;
    }
    constexpr bool isOrdinaryOrZero() const {
        return isNormal() || (field() == 0 && significand_ == 0);
    }
    // For an ordinary number or zero: the exponent above the significand, one number that
    // orders as the magnitudes do (0 for both zeros).
    constexpr u128 magnitudeKey() const {
        return (static_cast<u128>(field()) << 64) | significand_;
    }
    // The same with the sign: orders as the values do, -0 and +0 alike.
    constexpr i128 signedKey() const {
        const auto key = static_cast<i128>(magnitudeKey());
        return isNegative() ? -key : key;
    }
    // value = significand * 2^(field - kBias - 127), the significand's top bit set, rounded to
    // 64 bits with ties to even. Gives a zero field when the result is not an ordinary number,
    // for the caller to hand the operation to its full form.
    static Extended roundedOrdinary(bool negative, int field, u128 significand);

    static constexpr Extended fromMagnitude(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0)
            return fromBits(negative ? 0x8000 : 0, 0);
        const int shift = std::countl_zero(magnitude);
        const auto exponent = static_cast<std::uint16_t>(16383 + 63 - shift);
        return fromBits(static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)),
                        magnitude << shift);
    }

    std::uint16_t signAndExponent_ = 0;
    std::uint64_t significand_ = 0;
};

inline Extended Extended::roundedOrdinary(bool negative, int field, u128 significand) {
    // Adding just under a half (a half exactly when the upper part is odd) and dropping the
    // lower part rounds to nearest with ties to even.
    const auto odd = static_cast<std::uint64_t>(significand >> 64) & 1;
    const u128 rounded = significand + (kIntegerBit - 1 + odd);
    auto upper = static_cast<std::uint64_t>(rounded >> 64);
    if (rounded < significand) {  // 1.111...1 rounded up to 10.000...0
        upper = kIntegerBit;
        ++field;
    }
    if (field - 1u >= 0x7FFEu)
        return Extended{};
    return fromBits(static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)), upper);
}

inline Extended Extended::sum(Extended a, Extended b, bool subtract) {
    if (!a.isOrdinaryOrZero() || !b.isOrdinaryOrZero())
        return sumInFull(a, b, subtract);
    if (b.significand_ == 0) {  // x + 0 is x; 0 + 0 is -0 only when both are -0
        if (a.significand_ == 0 && !(a.isNegative() && b.isNegative() != subtract))
            return Extended{};
        return a;
    }
    if (a.significand_ == 0)
        return subtract ? -b : b;
    // x is the operand of larger magnitude, y the other; the result takes x's sign (the sign
    // b is added with, when b is the larger).
    const bool bNegative = b.isNegative() != subtract;
    const bool bLarger = a.magnitudeKey() < b.magnitudeKey();
    const Extended x = bLarger ? b : a;
    const Extended y = bLarger ? a : b;
    const bool negative = bLarger ? bNegative : a.isNegative();
    const int apart = x.field() - y.field();
    if (apart > 63)
        return sumInFull(a, b, subtract);
    // y lined up under x: the part of its significand level with x's word, and the part that
    // moves into the word below. Nothing falls off at most 63 places apart, so the sum or
    // difference is exact before it is rounded.
    const std::uint64_t level = y.significand_ >> apart;
    const std::uint64_t below = (y.significand_ << (63 - apart)) << 1;
    int field = x.field();
    u128 exact;
    if (a.isNegative() == bNegative) {
        std::uint64_t top = 0;
        const bool carried = __builtin_add_overflow(x.significand_, level, &top);
        exact = (static_cast<u128>(top) << 64) | below;
        if (carried) {  // one place down, the bit that falls off kept for the rounding
            exact = (exact >> 1) | (exact & 1) | (static_cast<u128>(1) << 127);
            ++field;
        }
    } else {
        exact =
            (static_cast<u128>(x.significand_) << 64) - ((static_cast<u128>(level) << 64) | below);
        if (exact == 0)
            return Extended{};  // an exact zero difference is +0 when rounding to nearest
        const auto high = static_cast<std::uint64_t>(exact >> 64);
        const int shift = high != 0 ? std::countl_zero(high)
                                    : 64 + std::countl_zero(static_cast<std::uint64_t>(exact));
        exact <<= shift;
        field -= shift;
    }
    const Extended result = roundedOrdinary(negative, field, exact);
    return result.field() != 0 ? result : sumInFull(a, b, subtract);
}

inline Extended Extended::product(Extended a, Extended b) {
    if (!a.isOrdinaryOrZero() || !b.isOrdinaryOrZero())
        return productInFull(a, b);
    if (a.significand_ == 0 || b.significand_ == 0)
        return fromBits(a.isNegative() != b.isNegative() ? 0x8000 : 0, 0);
    // Two significands of at least 2^63 multiply to at least 2^126: the top bit is 127 or 126.
    u128 exact = static_cast<u128>(a.significand_) * b.significand_;
    const int noCarry = 1 - static_cast<int>(exact >> 127);
    exact <<= noCarry;
    const int field = a.field() + b.field() - kBias + 1 - noCarry;
    const Extended result = roundedOrdinary(a.isNegative() != b.isNegative(), field, exact);
    return result.field() != 0 ? result : productInFull(a, b);
}

// |x|: the same bits with the sign cleared.
constexpr Extended abs(Extended x) {
    return Extended::fromBits(static_cast<std::uint16_t>(x.signAndExponent() & 0x7FFF),
                              x.significand());
}

// The nearest integer, ties to even, and the integer part toward zero, for |x| below 2^63.
// (Beyond that they give the significand as it stands, with the sign.)
namespace extended_integers {

inline std::int64_t withSign(Extended x, std::uint64_t magnitude) {
    return static_cast<std::int64_t>(x.isNegative() ? 0 - magnitude : magnitude);
}
// |x| = significand * 2^(exponent - 63); very negative for zero and the subnormals.
inline int exponentOf(Extended x) {
    return (x.signAndExponent() & 0x7FFF) - 16383;
}

}  // namespace extended_integers

inline std::int64_t truncatedInt64(Extended x) {
    const int exponent = extended_integers::exponentOf(x);
    if (exponent < 0)
        return 0;
    const std::uint64_t magnitude =
        exponent >= 63 ? x.significand() : x.significand() >> (63 - exponent);
    return extended_integers::withSign(x, magnitude);
}

inline std::int64_t nearestInt64(Extended x) {
    const int exponent = extended_integers::exponentOf(x);
    if (exponent < -1)
        return 0;  // below one half
    // The integer part, and below it the fraction with the half bit at its top.
    std::uint64_t integer = 0;
    std::uint64_t fraction = 0;
    if (exponent >= 63) {
        integer = x.significand();
    } else if (exponent == -1) {
        fraction = x.significand();
    } else {
        integer = x.significand() >> (63 - exponent);
        fraction = x.significand() << (exponent + 1);
    }
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (fraction > kHalf || (fraction == kHalf && (integer & 1) != 0))
        ++integer;
    return extended_integers::withSign(x, integer);
}

}  // namespace sonicle2
