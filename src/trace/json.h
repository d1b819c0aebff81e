// The few JSON pieces the trace writes: numbers and plain strings appended to a line.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/decimal_text.h"

namespace sonicle2::trace {

inline void appendInt(std::string& out, std::int64_t value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The shortest decimal that reads back as the same double.
inline void appendDouble(std::string& out, double value) {
    appendShortest(out, value);
}

inline void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace sonicle2::trace
