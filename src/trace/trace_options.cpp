#include "trace/trace_options.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>

namespace sonicle2::trace {

const char kUsage[] =
    "usage: sonicle2-trace [--source V] [--receiver V] [--frequency P] [--option M]\n"
    "                      [--answer yes|no] [--resumes K] [--frames [--wavefronts W]]\n"
    "                      [--measure] [--wav FILE [--sound S]]\n"
    "       sonicle2-trace --sweep [--resumes K]\n"
    "\n"
    "Runs the Doppler simulation without a window and writes what happens as JSON Lines.\n"
    "\n"
    "  --source V      source velocity slider position, -6..6 (default 0)\n"
    "  --receiver V    receiver velocity slider position, -6..6 (default 0)\n"
    "  --frequency P   frequency slider position, 20..40 (default 20)\n"
    "  --option M      motion option: 0 approaching, 1 receding,\n"
    "                  2 approaching and receding (default 2)\n"
    "  --answer A      answer to the opposite-signs question, yes or no (default yes)\n"
    "  --resumes K     after each end of the run, resume it K times in all (default 0)\n"
    "  --frames        also write every frame: positions, counts, marker row, wavefronts\n"
    "  --wavefronts W  which wavefronts a frame lists: all, as [centre x, radius], or\n"
    "                  visible, those that can touch the scene, as [pulse, centre x, radius]\n"
    "                  (default all)\n"
    "  --measure       also write each emitted pulse, and add to each arrival its time, the\n"
    "                  time since the one before and the measured and formula frequency\n"
    "  --wav FILE      write the run's sound to FILE as 16-bit 48 kHz stereo WAV\n"
    "  --sound S       the sounds in it, separated by commas: emitted (left channel),\n"
    "                  received (right) and clicks (default all three)\n"
    "  --sweep         one line per combination of option, frequency, source and receiver,\n"
    "                  every question answered yes, no frames\n"
    "  --help          show this text\n";

namespace {

constexpr int kMaxResumes = 1'000'000;

std::string quoted(std::string_view text) {
    return quotedForMessage(text);
}

bool parseInt(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc{} && end == last && !text.empty();
}

bool takesValue(std::string_view flag) {
    return flag == "--source" || flag == "--receiver" || flag == "--frequency" ||
           flag == "--option" || flag == "--answer" || flag == "--resumes" ||
           flag == "--wavefronts" || flag == "--wav" || flag == "--sound";
}

bool isSwitch(std::string_view flag) {
    return flag == "--frames" || flag == "--sweep" || flag == "--measure";
}

// A comma-separated list of the sounds, each named once.
std::optional<std::string> parseSounds(std::string_view list, SoundChoice& choice) {
    const std::string refusal =
        "--sound takes emitted, received and clicks, separated by commas, not ";
    choice = {};
    std::set<std::string_view> named;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view name = list.substr(start, comma - start);
        if (name == "emitted")
            choice.emittedTone = true;
        else if (name == "received")
            choice.receivedTone = true;
        else if (name == "clicks")
            choice.pulseClicks = true;
        else
            return refusal + quoted(list);
        if (!named.insert(name).second)
            return "--sound names " + std::string(name) + " more than once";
        if (comma == std::string_view::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

// Where a value belongs, an argument that reads as a flag means the value was left out:
// "--source --help" lacks the source's velocity. Negative numbers still pass.
bool looksLikeFlag(std::string_view arg) {
    return arg.starts_with("--") || arg == "-h";
}

// --help wins over everything else on the command line, but only where a flag belongs.
bool asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return true;
        if (takesValue(arg))
            ++i;  // the next argument is in the value's place, whatever it reads
    }
    return false;
}

}  // namespace

ParseResult parseTraceOptions(int argc, const char* const* argv) {
    if (asksForHelp(argc, argv))
        return ShowHelp{};

    TraceOptions options;
    std::set<std::string_view> seen;
    bool runFlags = false;  // a flag that only a single run takes
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (!takesValue(flag) && !isSwitch(flag))
            return BadInput{"unknown argument " + quoted(flag) + " (see --help)"};
        if (!seen.insert(flag).second)
            return BadInput{std::string(flag) + " given more than once"};

        if (flag == "--frames") {
            options.frames.enabled = true;
            runFlags = true;
            continue;
        }
        if (flag == "--sweep") {
            options.sweep = true;
            continue;
        }
        if (flag == "--measure") {
            options.measure = true;
            runFlags = true;
            continue;
        }
        if (i + 1 >= argc || looksLikeFlag(argv[i + 1]))
            return BadInput{std::string(flag) + " needs a value"};
        const std::string_view value = argv[++i];

        if (flag == "--answer") {
            runFlags = true;
            if (value == "yes")
                options.run.answerYes = true;
            else if (value == "no")
                options.run.answerYes = false;
            else
                return BadInput{"--answer takes yes or no, not " + quoted(value)};
            continue;
        }
        if (flag == "--wav") {
            runFlags = true;
            if (value.empty())
                return BadInput{"--wav takes a file name, not ''"};
            if (!options.wav)
                options.wav.emplace();
            options.wav->path = value;
            continue;
        }
        if (flag == "--sound") {
            runFlags = true;
            if (!options.wav)
                options.wav.emplace();
            if (auto refusal = parseSounds(value, options.wav->sounds))
                return BadInput{*refusal};
            continue;
        }
        if (flag == "--wavefronts") {
            runFlags = true;
            if (value == "all")
                options.frames.wavefronts = WavefrontList::All;
            else if (value == "visible")
                options.frames.wavefronts = WavefrontList::Visible;
            else
                return BadInput{"--wavefronts takes all or visible, not " + quoted(value)};
            continue;
        }

        struct Range {
            int* target;
            int min;
            int max;
        };
        Range range{};
        if (flag == "--source")
            range = {&options.run.source, -6, 6};
        if (flag == "--receiver")
            range = {&options.run.receiver, -6, 6};
        if (flag == "--frequency")
            range = {&options.run.frequency, 20, 40};
        if (flag == "--option")
            range = {&options.run.option, 0, 2};
        if (flag == "--resumes")
            range = {&options.resumes, 0, kMaxResumes};
        if (flag != "--resumes")
            runFlags = true;

        int number = 0;
        if (!parseInt(value, number) || number < range.min || number > range.max) {
            return BadInput{std::string(flag) + " takes an integer from " +
                            std::to_string(range.min) + " to " + std::to_string(range.max) +
                            ", not " + quoted(value)};
        }
        *range.target = number;
    }
    if (options.sweep && runFlags)
        return BadInput{"--sweep takes no other flag than --resumes"};
    if (seen.contains("--wavefronts") && !options.frames.enabled)
        return BadInput{"--wavefronts needs --frames"};
    if (seen.contains("--sound") && !seen.contains("--wav"))
        return BadInput{"--sound needs --wav"};
    return options;
}

}  // namespace sonicle2::trace
