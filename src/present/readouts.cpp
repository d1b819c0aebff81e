#include "present/readouts.h"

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

std::string frequencyReadout(int position, std::string_view decimalSeparator,
                             std::string_view suffix) {
    const ext value = static_cast<ext>(40) / static_cast<ext>(60 - position);
    return withSeparator(fixedText(value, 2), decimalSeparator) + std::string(suffix);
}

}  // namespace sonicle2
