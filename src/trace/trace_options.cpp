#include "trace/trace_options.h"

#include <charconv>
#include <set>
#include <string_view>

namespace sonicle2::trace {

const char kUsage[] =
    "usage: sonicle2-trace [--source V] [--receiver V] [--frequency P] [--option M]\n"
    "                      [--answer yes|no] [--resumes K] [--frames]\n"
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
    "  --sweep         one line per combination of option, frequency, source and receiver,\n"
    "                  every question answered yes, no frames\n"
    "  --help          show this text\n";

namespace {

constexpr int kMaxResumes = 1'000'000;

// The argument as it may be echoed in the one-line message: control characters escaped.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "'";
}

bool parseInt(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc{} && end == last && !text.empty();
}

}  // namespace

ParseResult parseTraceOptions(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return ShowHelp{};
    }

    TraceOptions options;
    std::set<std::string_view> seen;
    bool runFlags = false;  // a flag that only a single run takes
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        const bool known = flag == "--source" || flag == "--receiver" || flag == "--frequency" ||
                           flag == "--option" || flag == "--answer" || flag == "--resumes" ||
                           flag == "--frames" || flag == "--sweep";
        if (!known)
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
        if (i + 1 >= argc)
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
    return options;
}

}  // namespace sonicle2::trace
