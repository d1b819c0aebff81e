// What the page holds of one session: the session behind its window, and the buffers its
// texts and sound cross the module's edge in.
#pragma once

#include <array>
#include <string>

#include "web/web_session.h"

struct PageSession {
    sonicle2::WebSession session;
    char separator[16] = ".";
    std::string text;
    std::array<double, 5> sound{};
};
