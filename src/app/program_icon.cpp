/*
 * Builds the icon on the first call and shares it afterwards.
 */
#include "app/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "resources/sonicle2_icon.xpm"

namespace sonicle2 {

const QIcon& programIcon() {
    // A QPixmap needs the application object, so the first call must come after that exists.
    static const QIcon icon(QPixmap::fromImage(QImage(sonicle2_icon)));
    return icon;
}

}  // namespace sonicle2
