// The program's icon, for its windows and the application.
#pragma once

#include <QIcon>

namespace sonicle2 {

// The 32 x 32 icon, made once from the XPM image compiled into the program: no image file is
// decoded at start-up. The desktop's larger sizes come from the installed icon theme files.
const QIcon& programIcon();

}  // namespace sonicle2
