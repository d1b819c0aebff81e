// The main window's parts, in one table for every front end: each part's object name (the
// desktop's object name and the page's element id), its kind, its place and size in the client
// area (pixels), its text with '&' before the access letter, and the rule that enables it. The
// desktop builds its widgets from these tables and the page its elements, in this order.
#pragma once

#include <span>
#include <string>

#include "model/rgb.h"
#include "present/enable_rule.h"

namespace sonicle2 {

inline constexpr int kClientWidth = 794;
inline constexpr int kClientHeight = 552;

struct PartBox {
    int x, y, width, height;
};

enum class PartKind {
    Caption,      // a fixed text, its box fitted to the text
    ChartKey,     // a chart's caption in its marks' colour on the button face
    Readout,      // a text the session writes; fitted to the text unless keepsBox
    ColourKey,    // a circle in a mover's colour, as large as the box's shorter side
    Scene,        // the scene, drawn by the renderer
    PulseChart,   // a pulse chart, drawn by the renderer; colour is its marks'
    OptionGroup,  // the motion option's framed group
    OptionItem,   // one choice of the group; its box lies in the group's, its value is the option
    Slider,       // a horizontal slider from minimum to maximum, starting at value
};

struct ControlPart {
    const char* objectName;
    PartKind kind;
    PartBox box;
    const char* text = "";
    EnableRule rule = EnableRule::Always;
    Rgb colour{0, 0, 0};  // a key's
    int minimum = 0, maximum = 0, value = 0;
    bool keepsBox = false;  // a readout that keeps its box whatever its text
};

enum class MenuKind {
    Command,    // an item of the bar that acts by itself
    Menu,       // an item of the bar that opens a drop-down
    Item,       // an item of a drop-down
    CheckItem,  // an item that turns on and off
    RadioItem,  // one of a submenu's choices; value is what it sets
    Section,    // a heading in a drop-down, not an item
    Separator,  // a line between the items
    Submenu,    // an item that opens a drop-down of its own
};

// Which front ends show a menu item: the desktop's clipboard takes a set-up, the page's the link
// to itself with one.
enum class FrontEnds { Both, DesktopOnly, PageOnly };

struct MenuPart {
    const char* objectName;  // "" for a section or a separator
    MenuKind kind;
    const char* menu;  // the object name of the menu it lies in; "" for the bar
    const char* text = "";
    EnableRule rule = EnableRule::Always;
    const char* shortcut = "";
    int value = 0;         // a radio item's
    bool checked = false;  // at the start
    FrontEnds shownIn = FrontEnds::Both;
};

std::span<const ControlPart> mainWindowControls();
std::span<const MenuPart> mainMenu();

// The part of that name; null where there is none.
const ControlPart* controlPart(const char* objectName);
const MenuPart* menuPart(const char* objectName);

// A part's text without the '&' that marks its access letter, and that letter (0 for none).
std::string withoutAccessMark(const char* text);
char accessLetter(const char* text);

}  // namespace sonicle2
