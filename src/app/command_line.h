// What sonicle2 does before it opens a window: answer --help and --version, and turn Qt's abort
// when no window system can be reached into one line and exit status 1.
#pragma once

#include <optional>

namespace sonicle2 {

// Handles --help and --version (printing and returning the exit status, 0); anything else on the
// command line is ignored and gives no value.
std::optional<int> answerCommandLine(int argc, char** argv);

// While the application connects to the window system: a failure to open the display or to
// load the platform ends the program with one line on stderr and exit status 1, where Qt
// would print several and abort. The messages Qt gave on the way are held back and, when the
// connection succeeds, passed on by endWindowSystemCheck(); from then on, every message of Qt's
// reaches the terminal with its control characters escaped.
void beginWindowSystemCheck();
void endWindowSystemCheck();

}  // namespace sonicle2
