#include "present/window_parts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "present/help_parts.h"

namespace sonicle2 {
namespace {

// Both front ends find a part by its name, so no two parts may share one.
TEST(WindowParts, EveryNameIsOnePartsOnly) {
    std::set<std::string> names;
    for (const ControlPart& part : mainWindowControls())
        EXPECT_TRUE(names.insert(part.objectName).second) << part.objectName;
    for (const MenuPart& part : mainMenu()) {
        if (*part.objectName != '\0') {
            EXPECT_TRUE(names.insert(part.objectName).second) << part.objectName;
        }
    }
}

// A key press chooses by letter, so within one menu (and on the bar) each letter leads to one
// item; an item lies in a menu made before it.
TEST(WindowParts, EachMenuHasItsItemsBeforeThemAndALetterForEach) {
    std::set<std::string> menus{""};
    std::set<std::pair<std::string, char>> letters;
    for (const MenuPart& part : mainMenu()) {
        EXPECT_TRUE(menus.count(part.menu)) << part.objectName << " in " << part.menu;
        if (part.kind == MenuKind::Menu || part.kind == MenuKind::Submenu)
            menus.insert(part.objectName);
        if (part.kind == MenuKind::Section || part.kind == MenuKind::Separator)
            continue;
        const char letter = static_cast<char>(std::tolower(accessLetter(part.text)));
        EXPECT_NE(letter, '\0') << part.objectName;
        EXPECT_TRUE(letters.insert({part.menu, letter}).second)
            << part.objectName << " repeats '" << letter << "'";
    }
}

// The parts lie within the client area, an option item within its group.
TEST(WindowParts, EveryPartLiesWithinWhatHoldsIt) {
    PartBox holder{0, 0, kClientWidth, kClientHeight};
    for (const ControlPart& part : mainWindowControls()) {
        const PartBox box = part.box;
        const PartBox within = part.kind == PartKind::OptionItem
                                   ? PartBox{0, 0, holder.width, holder.height}
                                   : PartBox{0, 0, kClientWidth, kClientHeight};
        EXPECT_GE(box.x, within.x) << part.objectName;
        EXPECT_GE(box.y, within.y) << part.objectName;
        EXPECT_LE(box.x + box.width, within.width) << part.objectName;
        EXPECT_LE(box.y + box.height, within.height) << part.objectName;
        if (part.kind == PartKind::OptionGroup)
            holder = box;
    }
}

TEST(WindowParts, TheAccessMarkIsLeftOutOfTheTextShown) {
    EXPECT_EQ(withoutAccessMark("S&tep"), "Step");
    EXPECT_EQ(accessLetter("S&tep"), 't');
    EXPECT_EQ(withoutAccessMark("Sound"), "Sound");
    EXPECT_EQ(accessLetter("Sound"), '\0');
}

// Each Help window has the frame both share, each part once by name, and every part but the
// picture strip (cut off at the edges) within its client area.
TEST(HelpParts, EachWindowHasTheSharedFrameWithinItsClientArea) {
    for (const auto window : {contentsWindowParts(), aboutWindowParts()}) {
        const HelpPart* frame = helpPart(window, HelpPartKind::Window);
        ASSERT_NE(frame, nullptr);
        for (const HelpPartKind kind :
             {HelpPartKind::PictureStrip, HelpPartKind::CreditLine, HelpPartKind::OkButton,
              HelpPartKind::Freeware, HelpPartKind::Physics, HelpPartKind::ProgramTitle})
            EXPECT_NE(helpPart(window, kind), nullptr) << frame->objectName;
        std::set<std::string> names;
        for (const HelpPart& part : window) {
            EXPECT_TRUE(names.insert(part.objectName).second) << part.objectName;
            if (part.kind == HelpPartKind::PictureStrip || part.kind == HelpPartKind::Window)
                continue;
            EXPECT_GE(part.box.x, 0) << part.objectName;
            EXPECT_GE(part.box.y, 0) << part.objectName;
            EXPECT_LE(part.box.x + part.box.width, frame->box.width) << part.objectName;
            EXPECT_LE(part.box.y + part.box.height, frame->box.height) << part.objectName;
        }
    }
}

}  // namespace
}  // namespace sonicle2
