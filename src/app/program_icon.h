// The program's icon, for its windows and the application.
#pragma once

#include <QIcon>

namespace sonicle2 {

// Loaded once, by the PNG reader alone: letting Qt guess the format would load and ask every
// image plugin at start-up.
const QIcon& programIcon();

}  // namespace sonicle2
