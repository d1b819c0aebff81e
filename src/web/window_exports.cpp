// The table of the main window's parts as JSON, for the page's build: web/build.mjs runs the
// module once under node and writes the window's elements from it, so the page's places, names,
// texts and letters are the desktop's.
#include <span>
#include <string>
#include <string_view>

#include "present/help_parts.h"
#include "present/texts.h"
#include "present/touch_layout.h"
#include "present/window_parts.h"
#include "web/page_export.h"

namespace {

using sonicle2::ControlPart;
using sonicle2::MenuPart;

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += c == '\n' ? "\\n" : " ";
            continue;
        }
        out += c;
    }
    out += '"';
}

void appendField(std::string& out, const char* name, std::string_view text) {
    out += '"';
    out += name;
    out += "\":";
    appendString(out, text);
    out += ',';
}

void appendField(std::string& out, const char* name, int value) {
    out += '"';
    out += name;
    out += "\":" + std::to_string(value) + ",";
}

// The place and size of a part, in the window's pixels.
void appendBox(std::string& out, const sonicle2::PartBox& box) {
    appendField(out, "x", box.x);
    appendField(out, "y", box.y);
    appendField(out, "width", box.width);
    appendField(out, "height", box.height);
}

void closeObject(std::string& out) {
    out.back() = '}';
    out += ',';
}

std::string colourOf(sonicle2::Rgb c) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const int channel : {c.r, c.g, c.b}) {
        out += kDigits[channel / 16];
        out += kDigits[channel % 16];
    }
    return out;
}

void appendHelpWindow(std::string& out, const char* name,
                      std::span<const sonicle2::HelpPart> parts) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (const sonicle2::HelpPart& part : parts) {
        out += '{';
        appendField(out, "name", part.objectName);
        appendField(out, "kind", static_cast<int>(part.kind));
        appendBox(out, part.box);
        appendField(out, "fontPixels", part.fontPixels);
        closeObject(out);
    }
    out.back() = ']';
}

// Where the part flows in the layout for narrow and touch screens: "flow": null for an option
// item, which flows within its group.
void appendFlowPlace(std::string& out, const sonicle2::FlowPlace* place) {
    if (place == nullptr) {
        out += "\"flow\":null,";
        return;
    }
    out += "\"flow\":{";
    appendField(out, "area", static_cast<int>(place->area));
    appendField(out, "row", place->row);
    appendField(out, "column", place->column);
    appendField(out, "span", place->span);
    appendField(out, "align", static_cast<int>(place->align));
    appendField(out, "shift", place->shift);
    closeObject(out);
}

std::string tableJson() {
    std::string out = "{\"controls\":[";
    for (const ControlPart& part : sonicle2::mainWindowControls()) {
        out += '{';
        appendField(out, "name", part.objectName);
        appendField(out, "kind", static_cast<int>(part.kind));
        appendBox(out, part.box);
        appendField(out, "text", sonicle2::translated(part.text));
        appendField(out, "rule", static_cast<int>(part.rule));
        appendField(out, "colour", colourOf(part.colour));
        appendField(out, "minimum", part.minimum);
        appendField(out, "maximum", part.maximum);
        appendField(out, "value", part.value);
        appendField(out, "keepsBox", part.keepsBox ? 1 : 0);
        appendFlowPlace(out, sonicle2::flowPlace(part.objectName));
        closeObject(out);
    }
    out.back() = ']';
    out += ",\"menu\":[";
    for (const MenuPart& part : sonicle2::mainMenu()) {
        if (part.shownIn == sonicle2::FrontEnds::DesktopOnly)
            continue;
        out += '{';
        appendField(out, "name", part.objectName);
        appendField(out, "kind", static_cast<int>(part.kind));
        appendField(out, "menu", part.menu);
        appendField(out, "text", sonicle2::translated(part.text));
        appendField(out, "rule", static_cast<int>(part.rule));
        appendField(out, "shortcut", part.shortcut);
        appendField(out, "value", part.value);
        appendField(out, "checked", part.checked ? 1 : 0);
        closeObject(out);
    }
    out.back() = ']';
    appendHelpWindow(out, "contents", sonicle2::contentsWindowParts());
    appendHelpWindow(out, "about", sonicle2::aboutWindowParts());
    out += '}';
    return out;
}

}  // namespace

// The tables, NUL-terminated UTF-8: {"controls": [...], "menu": [...], "contents": [...],
// "about": [...]}, each part with the fields of ControlPart, MenuPart or HelpPart, kinds and
// rules in their enums' numbering.
PAGE_EXPORT const char* sonicle2_window_parts() {
    static const std::string json = tableJson();
    return json.c_str();
}
