// Fonts by pixel height: the windows are laid out in pixels at 96 pixels per inch.
#pragma once

#include <QFont>
#include <QString>

namespace sonicle2 {

// A font of the given face and pixel height (the em height).
QFont pixelFont(const QString& family, int pixelHeight, bool bold = false);

// The pixel height of a font of the given point size at 96 pixels per inch, rounded as a font
// size is (8 points is 11 px, 10 points is 13 px).
int pointsToPixels(int points);

}  // namespace sonicle2
