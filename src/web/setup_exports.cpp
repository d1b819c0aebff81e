// Set-ups and lessons for the page: its address's set-up read, the link to the page with the
// current one written, and the lessons' texts, all by present's own code, so that the page and
// the desktop read and write the same strings. The script writes a text into the input buffer
// and reads the answer, JSON in NUL-terminated UTF-8, from the pointer it gets back; the
// answer is valid until the next call.
#include <string>
#include <string_view>
#include <variant>

#include "present/lessons.h"
#include "present/setup_string.h"
#include "web/page_export.h"

// The page's number formatter (page_exports.cpp).
extern "C" int sonicle2_format_fixed(double value, int decimals, char* out, int capacity);

namespace {

using sonicle2::RunSetup;

std::string input;
std::string answer;

void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A set-up as the script takes it: {"option": .., "source": .., ...}, positions and flags.
void appendSetup(std::string& out, const RunSetup& s) {
    const auto field = [&out](const char* name, int value) {
        out += '"';
        out += name;
        out += "\":" + std::to_string(value) + ',';
    };
    out += '{';
    field("option", static_cast<int>(s.option));
    field("source", s.sourcePosition);
    field("receiver", s.receiverPosition);
    field("frequency", s.frequencyPosition);
    field("speed", s.speedDivisor);
    field("emittedTone", s.emittedTone);
    field("receivedTone", s.receivedTone);
    field("pulseClicks", s.pulseClicks);
    field("graph", s.graphOpen);
    field("start", s.startAtOnce);
    field("supersonic", s.supersonic);
    out += "\"language\":";
    appendString(out, s.language);
    out += '}';
}

std::string pageFixed(double value, int decimals) {
    char text[64];
    const int length = sonicle2_format_fixed(value, decimals, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

}  // namespace

// Where the script writes a text of `size` bytes for the next call.
PAGE_EXPORT char* sonicle2_input_buffer(int size) {
    input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return input.data();
}

// The input read as a set-up or a link with one: {"setup": {...}} or {"refusal": "..."}.
PAGE_EXPORT const char* sonicle2_read_setup() {
    const sonicle2::SetupReading reading = sonicle2::readSetupOrLink(input);
    answer.clear();
    if (const auto* refusal = std::get_if<sonicle2::SetupRefusal>(&reading)) {
        answer = "{\"refusal\":";
        appendString(answer, refusal->message);
    } else {
        answer = "{\"setup\":";
        appendSetup(answer, std::get<RunSetup>(reading));
    }
    answer += '}';
    return answer.c_str();
}

// The address in the input with this set-up after its '#'.
PAGE_EXPORT const char* sonicle2_setup_link(int option, int source, int receiver, int frequency,
                                            int speed, int sounds, int graph, int supersonic) {
    const RunSetup setup{.option = static_cast<sonicle2::MotionOption>(option),
                         .sourcePosition = source,
                         .receiverPosition = receiver,
                         .frequencyPosition = frequency,
                         .speedDivisor = speed,
                         .emittedTone = (sounds & 1) != 0,
                         .receivedTone = (sounds & 2) != 0,
                         .pulseClicks = (sounds & 4) != 0,
                         .graphOpen = graph != 0,
                         .supersonic = supersonic != 0};
    answer = sonicle2::setupLink(input, setup);
    return answer.c_str();
}

// The lessons, in the menu's order: [{"name", "title", "setup"}, ...].
PAGE_EXPORT const char* sonicle2_lessons() {
    answer = "[";
    for (const sonicle2::Lesson& lesson : sonicle2::lessons()) {
        answer += "{\"name\":";
        appendString(answer, lesson.objectName);
        answer += ",\"title\":";
        appendString(answer, sonicle2::lessonTitle(lesson));
        answer += ",\"setup\":";
        appendString(answer, sonicle2::writeSetup(lesson.setup));
        answer += "},";
    }
    answer.back() = ']';
    return answer.c_str();
}

// What the panel of a lesson (an index into the list above) says, with numbers in the user's
// language. Its predictions come from a run of the lesson's set-up, made when it is asked for.
PAGE_EXPORT const char* sonicle2_lesson_text(int index) {
    const auto all = sonicle2::lessons();
    answer = index >= 0 && static_cast<std::size_t>(index) < all.size()
                 ? sonicle2::lessonPanelText(all[static_cast<std::size_t>(index)], pageFixed)
                 : std::string();
    return answer.c_str();
}
