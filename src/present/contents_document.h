// The help text of the Contents window, as the sequence of writes that builds it: a style write
// (colour and italic) before some runs, and each run either continuing the current paragraph or
// starting a new one. Any rich-text widget that holds paragraphs of coloured, italic or regular
// runs can replay it; contentsRuns() replays it here to give each run's own attributes.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/rgb.h"

namespace sonicle2 {

inline constexpr std::string_view kContentsFace = "Times New Roman";
inline constexpr int kContentsCharset = 238;  // Central European
inline constexpr int kContentsPointSize = 10;

struct RunStyle {
    Rgb color;
    bool italic;
};

struct ContentsWrite {
    enum Kind { WriteRun, LinesAdd };  // continue the paragraph, or start a new one
    bool hasStyle;                     // a style write comes just before the run
    RunStyle style;
    Kind kind;
    std::string_view text;
};

// The 32 writes in order, their texts in the current language. Before the first, the document's
// font is set (face, character set, size) and an empty run is written; the text starts black
// and regular.
std::vector<ContentsWrite> contentsWrites();

struct ContentsRun {
    int paragraph;  // 1..4
    std::string_view text;
    Rgb color;
    bool italic;
};

// The document as it stands once every write is done: a run added as a new paragraph takes the
// format of the text before it.
std::vector<ContentsRun> contentsRuns();

}  // namespace sonicle2
