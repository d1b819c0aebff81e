// What the page holds of one session: the session behind its window, its frequency graph, and
// the buffers its texts, sound and graph cross the module's edge in.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "present/frequency_graph.h"
#include "web/web_session.h"

struct PageSession {
    sonicle2::WebSession session;
    char separator[16] = ".";
    std::string text;
    std::array<double, 10> sound{};
    // The frequency graph, once the page has laid it out, and its display list as it crosses.
    std::unique_ptr<sonicle2::FrequencyGraphDisplay> graph;
    std::vector<double> graphList;
};
