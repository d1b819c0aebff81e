/*
 * Makes fonts by pixel height and converts point sizes to pixels.
 */
#include "app/pixel_font.h"

namespace sonicle2 {

QFont pixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

int pointsToPixels(int points) {
    // Adding 36, half of 72, rounds to nearest: 10 points give 996 / 72 = 13.
    return (points * 96 + 36) / 72;
}

}  // namespace sonicle2
