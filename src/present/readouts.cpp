#include "present/readouts.h"

#include <cmath>
#include <numbers>

#include "present/texts.h"

#include "numeric/arithmetic.h"
#include "numeric/decimal_text.h"

namespace sonicle2 {
namespace {

// Puts the user's separator in place of the '.' of a text that ignores the C locale.
std::string withSeparator(const std::string& text, std::string_view separator) {
    std::string out;
    for (const char c : text) {
        if (c == '.')
            out += separator;
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string velocityReadout(int position, double waveSpeed, std::string_view suffix,
                            std::string_view decimalSeparator) {
    const ext value = static_cast<ext>(position) / waveSpeed;
    // The general style drops trailing zeros and the separator of a whole number, and uses no
    // exponent for values of this size.
    return withSeparator(generalText(value, 15), decimalSeparator) + std::string(suffix);
}

std::string machReadout(int sourcePosition, double waveSpeed, std::string_view decimalSeparator) {
    const ext mach = abs(static_cast<ext>(sourcePosition) / waveSpeed);
    const std::string m = withSeparator(generalText(mach, 15), decimalSeparator);
    if (mach < 1)
        return filled(translated("M = %1"), {m});
    const double degrees =
        std::asin(1 / static_cast<double>(mach)) * (180 / std::numbers::pi_v<double>);
    return filled(translated("M = %1, cone %2°"),
                  {m, withSeparator(fixedText(degrees, 1), decimalSeparator)});
}

std::string frequencyReadout(int position, std::string_view decimalSeparator) {
    const ext value = static_cast<ext>(40) / static_cast<ext>(60 - position);
    return withSeparator(fixedText(value, 2), decimalSeparator) + std::string(kFrequencySuffix);
}

}  // namespace sonicle2
