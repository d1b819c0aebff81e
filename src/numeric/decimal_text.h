// Decimal text of numbers, the same on every target, always with '.' as the separator.
//
// Where the standard library converts floating point with std::to_chars (libstdc++ on x86) these
// call it; where it does not (WebAssembly's libc++), or where `ext` is the software Extended, the
// text is worked out here from the number's exact binary value, rounding the exact decimal
// expansion once, ties to even, as to_chars does. Tests check the two against each other.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/arithmetic.h"
#include "numeric/extended.h"

namespace sonicle2 {

// `decimals` digits after the point ("%.*f").
std::string fixedText(ext value, int decimals);
// `significantDigits` significant digits, trailing zeros dropped, an exponent only for very large
// or small values ("%.*g").
std::string generalText(ext value, int significantDigits);
// The fewest digits that read back as the same double; of those, the nearest ("to_chars(d)").
void appendShortest(std::string& out, double value);
// Reads a decimal number written as above from the start of [first, last): where it ends, or
// nullptr when none is there.
const char* readDouble(const char* first, const char* last, double& value);

// The worked-out versions, for any value significand * 2^exponent, whatever the library has.
namespace exact_decimal {

struct BinaryValue {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

BinaryValue binaryValueOf(double value);
BinaryValue binaryValueOf(Extended value);

std::string fixedText(const BinaryValue& value, int decimals);
std::string generalText(const BinaryValue& value, int significantDigits);
std::string shortestText(double value);

}  // namespace exact_decimal
}  // namespace sonicle2
