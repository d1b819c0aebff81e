// The main window's layout for narrow screens and touch screens: the same parts as the desktop
// layout (window_parts.h), flowed on a grid of CSS pixels instead of placed at fixed pixels. The
// grid has three areas, the scene, the pulse charts and the controls; each area has rows of its
// own and three columns (a colour key, a caption, the rest). Upright, the areas lie one below the
// other; on a wide screen the charts stand beside the scene and the controls. The page's build
// writes the grid's placing from this table.
#pragma once

#include <span>

namespace sonicle2 {

enum class FlowArea { Scene, Charts, Controls };

enum class FlowAlign {
    Start,    // at the start of its cells
    Stretch,  // over the whole width of its cells
    Centre,   // in the middle of its cells, moved by shift pixels (negative: to the left)
};

struct FlowPlace {
    const char* objectName;  // a part of mainWindowControls(); option items flow inside their group
    FlowArea area;
    int row;     // from 1, within the area
    int column;  // from 1
    int span;    // how many columns from column
    FlowAlign align;
    int shift = 0;
};

inline constexpr int kFlowColumns = 3;

std::span<const FlowPlace> touchLayout();

// The place of the part of that name; null where it has none.
const FlowPlace* flowPlace(const char* objectName);

}  // namespace sonicle2
