/*
 * Turns floating-point numbers into text and back by one of two routes picked at compile time. The
 * ext functions use std::to_chars only when both macros of the first test are defined, otherwise
 * exact_decimal. The double functions test __cpp_lib_to_chars alone, so one build can mix the
 * routes.
 */
#include "numeric/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "numeric/exact_decimal.h"

namespace sonicle2 {

#if defined(SONICLE2_NATIVE_EXTENDED) && defined(__cpp_lib_to_chars)

namespace {
std::string toChars(ext value, std::chars_format style, int precision) {
    char text[64];
    // to_chars writes no terminating null, so the returned pointer marks where the string ends.
    return {text, std::to_chars(text, text + sizeof text, value, style, precision).ptr};
}
}  // namespace

std::string fixedText(ext value, int decimals) {
    return toChars(value, std::chars_format::fixed, decimals);
}
std::string generalText(ext value, int significantDigits) {
    return toChars(value, std::chars_format::general, significantDigits);
}

#else

std::string fixedText(ext value, int decimals) {
    // 0.125 with 2 decimals expands to the digits 125; the tie keeps the even 2, giving 0.12.
    return exact_decimal::fixedText(exact_decimal::binaryValueOf(value), decimals);
}
std::string generalText(ext value, int significantDigits) {
    return exact_decimal::generalText(exact_decimal::binaryValueOf(value), significantDigits);
}

#endif

void appendShortest(std::string& out, double value) {
#ifdef __cpp_lib_to_chars
    // Enough for any double: the longest results take 24 characters, such as
    // -2.2250738585072014e-308.
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
    out += exact_decimal::shortestText(value);
#endif
}

const char* readDouble(const char* first, const char* last, double& value) {
#ifdef __cpp_lib_to_chars
    const auto [end, error] = std::from_chars(first, last, value);
    // An out-of-range number also gives nullptr, and value then keeps what it held.
    return error == std::errc{} ? end : nullptr;
#else
    // Only the characters a number can hold, so that strtod cannot read past them; the locale of
    // a program without floating-point from_chars (WebAssembly) is always "C".
    const std::string text(
        first, static_cast<std::size_t>(
                   std::find_if(first, last,
                                [](char c) {
                                    return std::string_view("0123456789+-.eE").find(c) ==
                                           std::string_view::npos;
                                }) -
                   first));
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod may stop inside the copy: 1.5-2 is copied whole but read up to the minus, so offset 3
    // is carried back to the caller's range.
    return end == text.c_str() ? nullptr : first + (end - text.c_str());
#endif
}

}  // namespace sonicle2
