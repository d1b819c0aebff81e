// The windows are laid out in pixels at 96 dpi and never rescaled: before the QApplication
// exists, turn Qt's high-DPI scaling off and fix the font resolution, so every size and font
// height holds at any screen density.
#pragma once

namespace sonicle2 {

void fixPixelSizes();

// Qt reads those variables while the QApplication is built; afterwards this puts them back as the
// user had them, so that the programs the window starts (the browser that the Contents window's
// address opens) get the user's environment, not this program's fixed sizes.
void restoreUserEnvironment();

}  // namespace sonicle2
