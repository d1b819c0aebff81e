#include "present/touch_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "present/window_parts.h"

namespace sonicle2 {
namespace {

// Every part of the window has one place in the flowed layout, except the option items, which
// flow within their group; the flowed layout names no part the window lacks.
TEST(TouchLayout, PlacesEveryPartOnceAndNoOther) {
    std::set<std::string> placed;
    for (const FlowPlace& place : touchLayout()) {
        EXPECT_NE(controlPart(place.objectName), nullptr) << place.objectName;
        EXPECT_TRUE(placed.insert(place.objectName).second) << place.objectName << " twice";
    }
    for (const ControlPart& part : mainWindowControls())
        EXPECT_EQ(placed.count(part.objectName), part.kind == PartKind::OptionItem ? 0u : 1u)
            << part.objectName;
}

// Each part lies within the grid's columns and rows, and no two parts take one cell, unless they
// stand side by side in its middle, moved apart.
TEST(TouchLayout, NoTwoPartsCoverEachOther) {
    std::map<std::tuple<FlowArea, int, int>, std::set<int>> shiftsInCell;
    for (const FlowPlace& place : touchLayout()) {
        EXPECT_GE(place.row, 1) << place.objectName;
        EXPECT_GE(place.column, 1) << place.objectName;
        EXPECT_GE(place.span, 1) << place.objectName;
        EXPECT_LE(place.column + place.span - 1, kFlowColumns) << place.objectName;
        if (place.align != FlowAlign::Centre) {
            EXPECT_EQ(place.shift, 0) << place.objectName;
        }
        for (int column = place.column; column < place.column + place.span; ++column) {
            auto& shifts = shiftsInCell[{place.area, place.row, column}];
            const int shift = place.align == FlowAlign::Centre ? place.shift : 1000;
            EXPECT_TRUE(shifts.insert(shift).second)
                << place.objectName << " covers another part in row " << place.row;
            if (shifts.size() > 1) {
                EXPECT_FALSE(shifts.count(1000)) << place.objectName << " shares a stretched cell";
            }
        }
    }
}

// The focus moves from the top of the controls down: a part that takes the focus (the options'
// group, a slider) comes in the desktop's order, which is the order of the page's elements.
TEST(TouchLayout, ControlsReadInTheFocusOrder) {
    int lastRow = 0;
    for (const ControlPart& part : mainWindowControls()) {
        if (part.kind != PartKind::Slider && part.kind != PartKind::OptionGroup)
            continue;
        const FlowPlace* place = flowPlace(part.objectName);
        ASSERT_NE(place, nullptr) << part.objectName;
        EXPECT_EQ(place->area, FlowArea::Controls) << part.objectName;
        EXPECT_GT(place->row, lastRow) << part.objectName;
        lastRow = place->row;
    }
}

}  // namespace
}  // namespace sonicle2
