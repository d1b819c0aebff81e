// The trace tool's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/message_text.h"
#include "sound/sound.h"

namespace sonicle2::trace {

struct RunSettings {
    int source = 0;  // velocity slider positions, -6..6 (-20..20 faster than sound)
    int receiver = 0;
    int frequency = 20;  // frequency slider position, 20..40
    int option = 2;      // 0 approaching, 1 receding, 2 approaching and receding
    bool answerYes = true;
    bool supersonic = false;  // "Faster than sound"
};

// Which wavefronts a frame line lists: every pulse's, or only those that can touch the scene
// (each then with its pulse number).
enum class WavefrontList { All, Visible };

struct FrameDetail {
    bool enabled = false;
    WavefrontList wavefronts = WavefrontList::All;
};

// The run's sound as a WAV file.
struct SoundFile {
    std::string path;
    SoundChoice sounds{true, true, true};
};

struct TraceOptions {
    RunSettings run;
    int resumes = 0;
    FrameDetail frames;
    bool sweep = false;
    bool measure = false;  // each pulse's measurements on the events
    std::optional<SoundFile> wav;
};

struct ShowHelp {};
struct BadInput {
    std::string message;  // one line, without the trailing newline
};

using ParseResult = std::variant<TraceOptions, ShowHelp, BadInput>;

ParseResult parseTraceOptions(int argc, const char* const* argv);

// What --help writes.
std::string usageText();

using sonicle2::quotedForMessage;

}  // namespace sonicle2::trace
