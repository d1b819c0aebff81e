#include "numeric/exact_decimal.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace sonicle2 {
namespace exact_decimal {
namespace {

// The exact decimal expansion of a binary value: its digits with no leading zeros, and how many
// of them stand before the point (negative or zero when the value is below 0.1). A binary
// fraction always ends, so the expansion is finite.
struct Digits {
    std::string digits;  // empty for zero
    int pointPosition = 0;
};

// A whole number as 32-bit limbs, lowest first.
using Limbs = std::vector<std::uint32_t>;

void shiftLeft(Limbs& n, int bits) {
    const int whole = bits / 32, part = bits % 32;
    n.insert(n.begin(), static_cast<std::size_t>(whole), 0);
    if (part == 0)
        return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
    }
    if (carry != 0)
        n.push_back(carry);
}

bool isZero(const Limbs& n) {
    for (const std::uint32_t limb : n)
        if (limb != 0)
            return false;
    return true;
}

// n /= 10, returning the remainder.
std::uint32_t divideByTen(Limbs& n) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | n[i];
        n[i] = static_cast<std::uint32_t>(current / 10);
        remainder = current % 10;
    }
    return static_cast<std::uint32_t>(remainder);
}

// n *= 10, returning what overflows above `bits` bits (the next decimal digit of a fraction whose
// denominator is 2^bits), and keeping n below 2^bits.
std::uint32_t multiplyByTen(Limbs& n, int bits) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t current = static_cast<std::uint64_t>(limb) * 10 + carry;
        limb = static_cast<std::uint32_t>(current);
        carry = current >> 32;
    }
    // The fraction's limbs cover exactly `bits` bits rounded up to whole limbs, plus one spare.
    // The digit starts at bit `bits` and may run into the next limb.
    const auto limb = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    const std::uint64_t top = (static_cast<std::uint64_t>(n[limb + 1]) << 32) | n[limb];
    n[limb] &= (std::uint32_t{1} << part) - 1;
    n[limb + 1] = 0;
    return static_cast<std::uint32_t>(top >> part);
}

Limbs limbsOf(std::uint64_t value) {
    return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}

Digits expand(const BinaryValue& v) {
    Digits out;
    if (v.significand == 0)
        return out;
    Limbs integer;
    Limbs fraction;
    int fractionBits = 0;
    if (v.exponent >= 0) {
        integer = limbsOf(v.significand);
        shiftLeft(integer, v.exponent);
    } else {
        fractionBits = -v.exponent;
        const std::uint64_t whole = fractionBits >= 64 ? 0 : v.significand >> fractionBits;
        integer = limbsOf(whole);
        fraction =
            limbsOf(fractionBits >= 64 ? v.significand
                                       : v.significand & ((std::uint64_t{1} << fractionBits) - 1));
        fraction.resize(static_cast<std::size_t>(fractionBits / 32 + 2), 0);
    }
    std::string reversed;
    while (!isZero(integer))
        reversed += static_cast<char>('0' + divideByTen(integer));
    out.digits.assign(reversed.rbegin(), reversed.rend());
    out.pointPosition = static_cast<int>(out.digits.size());
    while (fractionBits > 0 && !isZero(fraction)) {
        const auto digit = static_cast<char>('0' + multiplyByTen(fraction, fractionBits));
        if (out.digits.empty() && digit == '0')
            --out.pointPosition;  // a leading zero of a value below 1 moves the point instead
        else
            out.digits += digit;
    }
    return out;
}

// Keeps `count` leading digits (count may be 0 or less: nothing kept), rounding what goes to
// nearest with ties to even; returns true when rounding carried into a new leading digit.
bool roundTo(Digits& d, int count) {
    if (count >= static_cast<int>(d.digits.size()))
        return false;
    bool up = false;
    if (count >= 0) {
        const char first = d.digits[static_cast<std::size_t>(count)];
        const bool restNonZero = d.digits.find_first_not_of(
                                     '0', static_cast<std::size_t>(count) + 1) != std::string::npos;
        const bool lastOdd =
            count > 0 && (d.digits[static_cast<std::size_t>(count) - 1] - '0') % 2 != 0;
        up = first > '5' || (first == '5' && (restNonZero || lastOdd));
    }
    d.digits.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    if (!up)
        return false;
    for (std::size_t i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return false;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointPosition;
    return true;
}

// The digit at a place counted from the point (0 = first before it), '0' outside the digits.
char digitAt(const Digits& d, int place) {
    const int index = d.pointPosition - 1 - place;
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
}

std::string fixedFromDigits(bool negative, const Digits& d, int decimals) {
    std::string out = negative ? "-" : "";
    for (int place = d.pointPosition > 1 ? d.pointPosition - 1 : 0; place >= 0; --place)
        out += digitAt(d, place);
    if (decimals > 0) {
        out += '.';
        for (int place = -1; place >= -decimals; --place)
            out += digitAt(d, place);
    }
    return out;
}

void dropTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos)
        return;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
}

std::string exponentText(int exponent) {
    std::string out = exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out += '0';
    return out + std::to_string(magnitude);
}

// Scientific form of digits already rounded: d.ddd...e+XX with all the digits given.
std::string scientificFromDigits(bool negative, const Digits& d, int significantDigits) {
    std::string out = negative ? "-" : "";
    std::string digits = d.digits;
    digits.resize(static_cast<std::size_t>(significantDigits), '0');
    out += digits[0];
    if (digits.size() > 1)
        out += '.' + digits.substr(1);
    return out;
}

}  // namespace

BinaryValue binaryValueOf(double value) {
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0)
        return {(bits >> 63) != 0, fraction, -1074};
    return {(bits >> 63) != 0, fraction | (std::uint64_t{1} << 52), field - 1075};
}

BinaryValue binaryValueOf(Extended value) {
    const int field = value.signAndExponent() & 0x7FFF;
    return {value.isNegative(), value.significand(), (field == 0 ? 1 : field) - 16383 - 63};
}

std::string fixedText(const BinaryValue& value, int decimals) {
    Digits d = expand(value);
    roundTo(d, d.pointPosition + decimals);
    return fixedFromDigits(value.negative, d, decimals);
}

std::string generalText(const BinaryValue& value, int significantDigits) {
    const int precision = significantDigits == 0 ? 1 : significantDigits;
    Digits d = expand(value);
    if (d.digits.empty())
        return value.negative ? "-0" : "0";
    roundTo(d, precision);
    const int exponent = d.pointPosition - 1;
    std::string out;
    if (exponent < precision && exponent >= -4) {
        out = fixedFromDigits(value.negative, d, precision - 1 - exponent);
        dropTrailingZeros(out);
    } else {
        out = scientificFromDigits(value.negative, d, precision);
        dropTrailingZeros(out);
        out += exponentText(exponent);
    }
    return out;
}

std::string shortestText(double value) {
    const BinaryValue binary = binaryValueOf(value);
    const Digits exact = expand(binary);
    if (exact.digits.empty())
        return binary.negative ? "-0" : "0";
    // The fewest significant digits that read back as the value: the nearest decimal of that
    // length, or, next to a power of two where the gap below is half the gap above, the other
    // neighbour of the value.
    Digits found;
    for (int count = 1; count <= 17 && found.digits.empty(); ++count) {
        Digits nearest = exact;
        roundTo(nearest, count);
        Digits truncated = exact;
        truncated.digits.resize(std::min(truncated.digits.size(), static_cast<std::size_t>(count)));
        for (const Digits& candidate : {nearest, truncated}) {
            // Read back as digits and an exponent, so the locale's separator does not matter.
            const std::string text =
                candidate.digits + "e" +
                std::to_string(candidate.pointPosition - static_cast<int>(candidate.digits.size()));
            if (std::strtod(text.c_str(), nullptr) == (value < 0 ? -value : value)) {
                found = candidate;
                break;
            }
        }
    }
    found.digits.erase(found.digits.find_last_not_of('0') + 1);
    // Plain or scientific, whichever is shorter; plain when they tie.
    const int count = static_cast<int>(found.digits.size());
    const int decimals = count > found.pointPosition ? count - found.pointPosition : 0;
    // A whole number is written with all its own digits rather than the shortest ones padded
    // with zeros: as short, and exact.
    std::string plain = fixedFromDigits(binary.negative, decimals == 0 ? exact : found, decimals);
    std::string scientific = scientificFromDigits(binary.negative, found, count);
    scientific += exponentText(found.pointPosition - 1);
    return plain.size() <= scientific.size() ? plain : scientific;
}

}  // namespace exact_decimal
}  // namespace sonicle2
