// The two Help windows' parts, in one table each for every front end: each part's object name,
// what it is, and its place and size in the window's client area (pixels). What a part says
// comes with its kind from help_texts.h and the build settings. The desktop builds its windows
// from these tables and the page its elements.
#pragma once

#include <span>

#include "present/window_parts.h"

namespace sonicle2 {

enum class HelpPartKind {
    Window,        // the window itself: its box is the client area's size; fontPixels its font
    PictureStrip,  // 54 x 285; what lies outside the client area is cut off
    CreditLine,    // the maker's credit line, right-justified on two lines
    OkButton,      // the default button
    Freeware,      // "Freeware", red, in fontPixels
    Physics,       // "Physics", maroon
    ProgramTitle,  // "Doppler effect"
    ContentsText,  // the Contents window's help text
    Address,       // the Contents window's web address, sized to its text
    Terms,         // the About window's credit and terms of use
};

struct HelpPart {
    const char* objectName;
    HelpPartKind kind;
    PartBox box;
    int fontPixels = 0;
};

std::span<const HelpPart> contentsWindowParts();
std::span<const HelpPart> aboutWindowParts();

// The part of a kind in a window's table; null where the window has none.
const HelpPart* helpPart(std::span<const HelpPart> window, HelpPartKind kind);

}  // namespace sonicle2
