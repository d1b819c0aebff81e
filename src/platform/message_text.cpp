#include "platform/message_text.h"

#include <cstddef>

namespace sonicle2 {
namespace {

// How much of an argument a message shows, in characters (an escape counting as its length):
// enough to recognise it, never a screenful.
constexpr std::size_t kEchoLimit = 40;

// The length of the well-formed UTF-8 sequence at the start of text; 0 when it does not start
// with one (a stray continuation byte, an overlong form, a surrogate, a cut-off sequence).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

void appendEscapedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
}

// C0 controls, DEL and the C1 controls U+0080..U+009F.
bool isControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    return lead < 0x20 || lead == 0x7f ||
           (lead == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0);
}

// Appends the first character of text as a message shows it, and returns how many bytes of text
// that was. A control character or a byte that is not UTF-8 is written as \xNN (a terminal
// would act on it, or show something else), a backslash doubled so that the escapes stay
// unambiguous.
std::size_t appendShownCharacter(std::string& out, std::string_view text) {
    const std::size_t length = utf8SequenceLength(text);
    if (length == 0) {
        appendEscapedBytes(out, text.substr(0, 1));
        return 1;
    }
    const std::string_view character = text.substr(0, length);
    if (isControl(character))
        appendEscapedBytes(out, character);
    else if (character == "\\")
        out += "\\\\";
    else
        out += character;
    return length;
}

// Characters of UTF-8 text: the bytes that are not continuation bytes.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

}  // namespace

std::string quotedForMessage(std::string_view text) {
    std::string out = "'";
    std::size_t shown = 0;
    while (!text.empty()) {
        std::string next;
        const std::size_t bytes = appendShownCharacter(next, text);
        shown += characterCount(next);
        if (shown > kEchoLimit)
            return out + "'...";
        out += next;
        text.remove_prefix(bytes);
    }
    return out + "'";
}

}  // namespace sonicle2
