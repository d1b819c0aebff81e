// What sonicle2 does before it opens a window: answer --help and --version, refuse anything else
// on the command line that Qt does not take, and turn Qt's abort when no window system can be
// reached into one line and exit status 1.
#pragma once

#include <optional>

#include "present/setup_string.h"

namespace sonicle2 {

// The command line is read twice: before the QApplication exists, so that --help and --version
// need no display, and after it has taken Qt's own options (-platform, -style, -reverse, ...)
// out of argc and argv, when whatever is left must be ours.
enum class CommandLineStage { BeforeQt, AfterQt };

// Answers --help and --version (printing, and returning the exit status 0) and refuses an
// unknown option, a stray argument or a set-up that cannot be read (one line on stderr naming
// it, exit status 2). No value: the window opens, with the set-up of --setup, where one is given,
// put in `setup`. Before Qt, an option this program does not know is left for the second
// reading, as it may be Qt's.
std::optional<int> answerCommandLine(int argc, char** argv, CommandLineStage stage,
                                     std::optional<RunSetup>* setup = nullptr);

// While the application connects to the window system: a failure to open the display or to
// load the platform ends the program with one line on stderr and exit status 1, where Qt
// would print several and abort. The messages Qt gave on the way are held back and, when the
// connection succeeds, passed on by endWindowSystemCheck(); from then on, every message of Qt's
// reaches the terminal with its control characters escaped.
void beginWindowSystemCheck();
void endWindowSystemCheck();

}  // namespace sonicle2
