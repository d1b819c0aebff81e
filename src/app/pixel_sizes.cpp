#include "app/pixel_sizes.h"

#include <QByteArray>
#include <QtGlobal>

namespace sonicle2 {

void fixPixelSizes() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
    qputenv("QT_FONT_DPI", QByteArray("96"));
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

}  // namespace sonicle2
