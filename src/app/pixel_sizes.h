// The windows are laid out in pixels at 96 dpi and never rescaled: before the QApplication
// exists, turn Qt's high-DPI scaling off and fix the font resolution, so every size and font
// height holds at any screen density.
#pragma once

namespace sonicle2 {

void fixPixelSizes();

}  // namespace sonicle2
