#include "core/readouts.h"

#include <charconv>

#include "core/arithmetic.h"

namespace sonicle2 {
namespace {

// Writes the value with to_chars (which ignores the C locale) and puts the user's separator in
// place of its '.'.
std::string format(ext value, std::chars_format style, int precision, std::string_view separator) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, style, precision).ptr;
    std::string out;
    for (const char* p = text; p != end; ++p) {
        if (*p == '.')
            out += separator;
        else
            out += *p;
    }
    return out;
}

}  // namespace

std::string velocityReadout(int position, double waveSpeed, std::string_view suffix,
                            std::string_view decimalSeparator) {
    const ext value = static_cast<ext>(position) / waveSpeed;
    // The general style drops trailing zeros and the separator of a whole number, and uses no
    // exponent for values of this size.
    return format(value, std::chars_format::general, 15, decimalSeparator) + std::string(suffix);
}

std::string frequencyReadout(int position, std::string_view decimalSeparator) {
    const ext value = static_cast<ext>(40) / static_cast<ext>(60 - position);
    return format(value, std::chars_format::fixed, 2, decimalSeparator) +
           std::string(kFrequencySuffix);
}

}  // namespace sonicle2
