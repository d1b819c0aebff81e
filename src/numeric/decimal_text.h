// Decimal text of numbers, the same on every target, always with '.' as the separator.
//
// Where the standard library converts floating point with std::to_chars (libstdc++ on x86) these
// call it; where it does not (WebAssembly's libc++), or where `ext` is the software Extended, the
// text is worked out from the number's exact binary value (exact_decimal.h), rounding the exact
// decimal expansion once, ties to even, as to_chars does. Tests check the two against each other.
#pragma once

#include <string>

#include "numeric/arithmetic.h"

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

}  // namespace sonicle2
