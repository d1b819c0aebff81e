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

    Extended(double value);  // NOLINT(google-explicit-constructor)

    explicit operator double() const;

    // The x87 bit fields: the sign and the biased exponent in 16 bits, the significand in 64.
    static constexpr Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        Extended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t signAndExponent() const { return signAndExponent_; }
    constexpr std::uint64_t significand() const { return significand_; }

    bool isNaN() const;
    constexpr bool isNegative() const { return (signAndExponent_ & 0x8000) != 0; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) {
        return fromBits(static_cast<std::uint16_t>(a.signAndExponent_ ^ 0x8000), a.significand_);
    }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Ordered as numbers: -0 equals +0, and a NaN is unordered with everything, itself included.
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

  private:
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

// |x|: the same bits with the sign cleared.
constexpr Extended abs(Extended x) {
    return Extended::fromBits(static_cast<std::uint16_t>(x.signAndExponent() & 0x7FFF),
                              x.significand());
}

// The nearest integer, ties to even, and the integer part toward zero, for |x| below 2^63.
std::int64_t nearestInt64(Extended x);
std::int64_t truncatedInt64(Extended x);

}  // namespace sonicle2
