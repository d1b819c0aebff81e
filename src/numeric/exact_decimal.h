// The exact decimal expansion of a binary value, worked out digit by digit with whole numbers of
// any size: the text of decimal_text.h where the standard library has no std::to_chars for the
// type (WebAssembly's libc++, the software Extended). The expansion of significand * 2^exponent
// always ends, so it is rounded once, ties to even, as to_chars rounds.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/extended.h"

namespace sonicle2 {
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
