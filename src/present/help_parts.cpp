/*
 * Keeps the layout of the two Help windows in constant tables and hands them out as spans, so that
 * a front end can walk a whole window or ask helpPart for one part by its kind. Object names
 * identify a part only within one table: Label2 is the address in the first and the credit line in
 * the second.
 */
#include "present/help_parts.h"

namespace sonicle2 {
namespace {

using enum HelpPartKind;

constexpr HelpPart kContents[] = {
    {"form3", Window, {0, 0, 421, 317}, 11},
    {"Label2", Address, {8, 295, 0, 0}},
    {"Image1", PictureStrip, {0, -3, 54, 285}},  // its top 3 rows lie above the client area
    {"Label3", CreditLine, {314, 284, 99, 28}},
    {"OKButton", OkButton, {199, 284, 75, 25}},
    {"RichEdit1", ContentsText, {60, 53, 353, 204}},
    {"StaticText8", Freeware, {56, 263, 47, 17}, 10},
    {"StaticText2", Physics, {288, 17, 97, 30}},
    {"StaticText1", ProgramTitle, {60, 29, 98, 18}},
};

constexpr HelpPart kAbout[] = {
    {"form2", Window, {0, 0, 396, 265}, 9},
    {"Image1", PictureStrip, {0, 0, 54, 285}},  // its bottom 20 rows lie below the client area
    {"Label2", CreditLine, {289, 233, 99, 28}},
    {"OKButton", OkButton, {175, 233, 75, 25}},
    {"Memo1", Terms, {79, 80, 309, 147}},
    {"StaticText8", Freeware, {79, 244, 52, 18}, 11},
    {"StaticText1", Physics, {293, 44, 97, 30}},
    {"StaticText2", ProgramTitle, {79, 56, 98, 18}},
};

}  // namespace

std::span<const HelpPart> contentsWindowParts() {
    return kContents;
}

std::span<const HelpPart> aboutWindowParts() {
    return kAbout;
}

// The result points into the caller's table and lives as long as it does; the first match wins, so
// a kind should occur once per window.
const HelpPart* helpPart(std::span<const HelpPart> window, HelpPartKind kind) {
    for (const HelpPart& part : window)
        if (part.kind == kind)
            return &part;
    return nullptr;
}

}  // namespace sonicle2
