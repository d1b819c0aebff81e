// Text from outside (the command line, the environment, a file name) as a one-line message on a
// terminal shows it.
#pragma once

#include <string>
#include <string_view>

namespace sonicle2 {

// In quotes, no more than 40 characters of it (an ellipsis after the quotes saying that more
// followed), control characters and bytes that are not UTF-8 as \xNN, a backslash doubled.
std::string quotedForMessage(std::string_view text);

}  // namespace sonicle2
