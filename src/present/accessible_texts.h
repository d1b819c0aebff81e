// What a screen reader says of each part of the main window (the desktop's and the page's): its
// name, then what it is for. Keyed by the parts' object names. A readout's name carries its
// value, so the window names it (with the name here as prefix) whenever its text changes.
#pragma once

#include <span>

namespace sonicle2 {

struct AccessibleText {
    const char* objectName;
    const char* name;
    const char* description;
};

std::span<const AccessibleText> mainWindowAccessibleTexts();

}  // namespace sonicle2
