/*
 * Turns the command line into TraceOptions, a request for help or one line saying what is wrong.
 * One table of options drives both the parsing and the list in the usage text: each row carries
 * its flag, its help and a function that checks the value and stores it. parseTraceOptions looks
 * for help first, then settles whether the run is supersonic, since that decides which velocities
 * are allowed, and only then sets the options in the order given. Rules that join several flags
 * are checked last, so the order of the flags doesn't matter to them.
 */
#include "trace/trace_options.h"

#include "present/setup_string.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "model/slider_ranges.h"

namespace sonicle2::trace {
namespace {

constexpr int kMaxResumes = 1'000'000;

using Refusal = std::optional<std::string>;  // one line saying what is wrong, or nothing

std::string quoted(std::string_view text) {
    return quotedForMessage(text);
}

// A leading plus sign is allowed ("+5" is an integer), which from_chars alone refuses.
bool parseInt(std::string_view text, int& value) {
    // The plus goes only when a digit follows: "+5" becomes "5", while "+-5" and a lone "+" keep
    // theirs and are refused by from_chars. Otherwise "+-5" would be read as -5.
    if (text.size() >= 2 && text[0] == '+' && text[1] >= '0' && text[1] <= '9')
        text.remove_prefix(1);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up, so "12x" is refused although 12 was read. A number too large
    // for an int comes back as an error too.
    return error == std::errc{} && end == last && !text.empty();
}

// Both bounds are allowed values. The target is written only once the number has passed, and text
// that is no number gets the same message as a number out of range.
Refusal integerInto(int& target, std::string_view flag, std::string_view value, int min, int max) {
    int number = 0;
    if (!parseInt(value, number) || number < min || number > max) {
        return std::string(flag) + " takes an integer from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not " + quoted(value);
    }
    target = number;
    return std::nullopt;
}

// A velocity slider's position, in the range of the mode that the command line chose.
Refusal velocityInto(int& target, const TraceOptions& o, std::string_view flag,
                     std::string_view value) {
    // The mode must be settled before this is called: position 15 is refused while
    // o.run.supersonic is false, and the same text passes once it is true.
    return integerInto(target, flag, value, velocityMin(o.run.supersonic),
                       velocityMax(o.run.supersonic));
}

// A comma-separated list of the sounds, each named once.
Refusal parseSounds(std::string_view list, SoundChoice& choice) {
    const std::string refusal =
        "--sound takes emitted, received and clicks, separated by commas, not ";
    // The list replaces the earlier choice rather than adding to it, so a sound that isn't named
    // is off.
    choice = {};
    std::set<std::string_view> named;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        // For the last name comma is npos, and substr cuts the overlong count at the end of the
        // list. "emitted,clicks" gives start 0 and comma 7, then start 8 and no comma. An empty
        // list or a comma at the end yields an empty name, which is refused.
        const std::string_view name = list.substr(start, comma - start);
        if (name == "emitted")
            choice.emittedTone = true;
        else if (name == "received")
            choice.receivedTone = true;
        else if (name == "clicks")
            choice.pulseClicks = true;
        else
            return refusal + quoted(list);
        // insert reports false for a name already in the set. The views point into the list, which
        // outlives the set.
        if (!named.insert(name).second)
            return "--sound names " + std::string(name) + " more than once";
        if (comma == std::string_view::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

// One row per option: how the usage text shows it, whether it takes a value, and what it sets.
struct Option {
    std::string_view flag;
    std::string_view valueName;  // empty: a switch
    std::string_view help;       // its lines in the usage text
    bool singleRunOnly;          // refused beside --sweep
    // Sets the option from its value (empty for a switch). Null for --help, answered before.
    Refusal (*set)(TraceOptions& options, std::string_view flag, std::string_view value);
};

using Value = std::string_view;  // a flag, or its value, as given

// The rows appear in the usage text in this order. Their lambdas capture nothing, so they convert
// to plain function pointers and the table can be constexpr.
constexpr Option kOptions[] = {
    {"--source", "V", "source velocity slider position, -6..6 (default 0)", true,
     [](TraceOptions& o, Value f, Value v) { return velocityInto(o.run.source, o, f, v); }},
    {"--receiver", "V", "receiver velocity slider position, -6..6 (default 0)", true,
     [](TraceOptions& o, Value f, Value v) { return velocityInto(o.run.receiver, o, f, v); }},
    {"--frequency", "P", "frequency slider position, 20..40 (default 20)", true,
     [](TraceOptions& o, Value f, Value v) { return integerInto(o.run.frequency, f, v, 20, 40); }},
    {"--option", "M",
     "motion option: 0 approaching, 1 receding,\n"
     "2 approaching and receding (default 2)",
     true, [](TraceOptions& o, Value f, Value v) { return integerInto(o.run.option, f, v, 0, 2); }},
    {"--setup", "S",
     "the run as a set-up string or a link that ends in one, in place of\n"
     "--source, --receiver, --frequency and --option; its supersonic=1 is\n"
     "--supersonic, and its speed, sounds, graph and start are the\n"
     "window's and change nothing here",
     true,
     [](TraceOptions& o, Value f, Value v) -> Refusal {
         const SetupReading reading = readSetupOrLink(v);
         // A set-up that can't be read returns here, before any option has been touched.
         if (const auto* refusal = std::get_if<SetupRefusal>(&reading))
             return std::string(f) + ": " + refusal->message;
         const RunSetup& setup = std::get<RunSetup>(reading);
         // Joined with "or", so a set-up without supersonic doesn't undo a --supersonic given
         // beside it.
         o.run.supersonic = o.run.supersonic || setup.supersonic;
         o.run.source = setup.sourcePosition;
         o.run.receiver = setup.receiverPosition;
         o.run.frequency = setup.frequencyPosition;
         // The number is taken over unchanged, so the enum's values have to agree with the 0, 1
         // and 2 of --option.
         o.run.option = static_cast<int>(setup.option);
         return std::nullopt;
     }},
    {"--answer", "A", "answer to the opposite-signs question, yes or no (default yes)", true,
     [](TraceOptions& o, Value, Value v) -> Refusal {
         if (v != "yes" && v != "no")
             return "--answer takes yes or no, not " + quoted(v);
         o.run.answerYes = v == "yes";
         return std::nullopt;
     }},
    {"--resumes", "K", "after each end of the run, resume it K times in all (default 0)", false,
     [](TraceOptions& o, Value f, Value v) {
         return integerInto(o.resumes, f, v, 0, kMaxResumes);
     }},
    {"--frames", "", "also write every frame: positions, counts, marker row, wavefronts", true,
     [](TraceOptions& o, Value, Value) -> Refusal {
         o.frames.enabled = true;
         return std::nullopt;
     }},
    {"--wavefronts", "W",
     "which wavefronts a frame lists: all, as [centre x, radius], or\n"
     "visible, those that can touch the scene, as [pulse, centre x, radius]\n"
     "(default all)",
     true,
     [](TraceOptions& o, Value, Value v) -> Refusal {
         if (v != "all" && v != "visible")
             return "--wavefronts takes all or visible, not " + quoted(v);
         o.frames.wavefronts = v == "all" ? WavefrontList::All : WavefrontList::Visible;
         return std::nullopt;
     }},
    {"--measure", "",
     "also write each emitted pulse, and add to each arrival its time, the\n"
     "time since the one before and the measured and formula frequency",
     true,
     [](TraceOptions& o, Value, Value) -> Refusal {
         o.measure = true;
         return std::nullopt;
     }},
    {"--wav", "FILE", "write the run's sound to FILE as 16-bit 48 kHz stereo WAV", true,
     [](TraceOptions& o, Value, Value v) -> Refusal {
         if (v.empty())
             return "--wav takes a file name, not ''";
         // --wav and --sound may come in either order, and the first of them creates the settings
         // they share. Creating them afresh here would lose sounds already chosen.
         if (!o.wav)
             o.wav.emplace();
         o.wav->path = v;
         return std::nullopt;
     }},
    {"--sound", "S",
     "the sounds in it, separated by commas: emitted (left channel),\n"
     "received (right) and clicks (default all three)",
     true,
     [](TraceOptions& o, Value, Value v) -> Refusal {
         if (!o.wav)
             o.wav.emplace();
         return parseSounds(v, o.wav->sounds);
     }},
    {"--supersonic", "",
     "faster than sound: the velocities range over -20..20, and the\n"
     "events add the pass and each arrival's stream (emitted before or after it)",
     false,
     [](TraceOptions& o, Value, Value) -> Refusal {
         o.run.supersonic = true;
         return std::nullopt;
     }},
    {"--sweep", "",
     "one line per combination of option, frequency, source and receiver,\n"
     "every question answered yes, no frames",
     false,
     [](TraceOptions& o, Value, Value) -> Refusal {
         o.sweep = true;
         return std::nullopt;
     }},
    {"--help", "", "show this text", false, nullptr},
};

// Gives null for an unknown flag. Only the exact spelling matches; shortened flags are not
// recognised.
const Option* optionNamed(std::string_view flag) {
    for (const Option& option : kOptions)
        if (option.flag == flag)
            return &option;
    return nullptr;
}

// Accepts null, so the result of optionNamed can be passed straight in.
bool takesValue(const Option* option) {
    return option != nullptr && !option->valueName.empty();
}

}  // namespace

// Built when asked for, not at start-up: in a process short of memory the allocation fails where
// the tool can still say so.
std::string usageText() {
    // This synopsis is written by hand, while the list below comes from kOptions: a new option
    // needs a row there and a mention here.
    std::string text =
        "usage: sonicle2-trace [--source V] [--receiver V] [--frequency P] [--option M]\n"
        "                      [--answer yes|no] [--resumes K] [--frames [--wavefronts W]]\n"
        "                      [--measure] [--wav FILE [--sound S]] [--supersonic]\n"
        "       sonicle2-trace --setup S [--answer yes|no] [--resumes K]\n"
        "                      [--frames [--wavefronts W]] [--measure] [--wav FILE [--sound S]]\n"
        "       sonicle2-trace --sweep [--resumes K] [--supersonic]\n"
        "\n"
        "Runs the Doppler simulation without a window and writes what happens as JSON Lines.\n"
        "\n";
    constexpr std::size_t kHelpColumn = 18;
    for (const Option& option : kOptions) {
        std::string head = "  " + std::string(option.flag);
        if (!option.valueName.empty())
            head += " " + std::string(option.valueName);
        // resize pads a short head but would cut a long one. The longest, "  --wavefronts W", has
        // 16 characters, which leaves two spaces before the help; a longer one needs a wider
        // column.
        head.resize(kHelpColumn, ' ');
        text += head;
        for (std::size_t start = 0;;) {
            const std::size_t end = option.help.find('\n', start);
            text += option.help.substr(start, end - start);
            text += '\n';
            if (end == std::string_view::npos)
                break;
            // Further help lines start under the first one, in the same column.
            text += std::string(kHelpColumn, ' ');
            start = end + 1;
        }
    }
    return text;
}

namespace {

// Where a value belongs, an argument that reads as a flag means the value was left out:
// "--source --help" lacks the source's velocity. Negative numbers still pass.
bool looksLikeFlag(std::string_view arg) {
    // This holds for file names too: one that starts with two dashes is refused after --wav, but
    // passes when written with "./" in front.
    return arg.starts_with("--") || arg == "-h";
}

// --help wins over everything else on the command line, but only where a flag belongs.
bool asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return true;
        // In "--wav --help" the second word is skipped here, and parseTraceOptions then reports
        // that --wav needs a value. An unknown flag skips nothing, so a --help after it is still
        // answered.
        if (takesValue(optionNamed(arg)))
            ++i;  // the next argument is in the value's place, whatever it reads
    }
    return false;
}

}  // namespace

// The first problem found ends the parsing, and the options filled so far are dropped with it. An
// empty command line gives the defaults.
ParseResult parseTraceOptions(int argc, const char* const* argv) {
    if (asksForHelp(argc, argv))
        return ShowHelp{};

    TraceOptions options;
    // The velocities' range depends on --supersonic, wherever it stands.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // With this pass "--source 15 --supersonic" is accepted just like the reverse order.
        // Values are stepped over, so only a --supersonic in a flag's place counts.
        if (arg == "--supersonic")
            options.run.supersonic = true;
        else if (takesValue(optionNamed(arg)))
            ++i;
    }
    std::set<std::string_view> seen;
    bool runFlags = false;  // a flag that only a single run takes
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        const Option* option = optionNamed(flag);
        // The row for --help has no function to call, so it must not get past this test.
        if (option == nullptr || option->set == nullptr)
            return BadInput{"unknown argument " + quoted(flag) + " (see --help)"};
        if (!seen.insert(flag).second)
            return BadInput{std::string(flag) + " given more than once"};
        std::string_view value;
        if (takesValue(option)) {
            // The bound is tested first, so argv[i + 1] is read only when there is such an
            // argument.
            if (i + 1 >= argc || looksLikeFlag(argv[i + 1]))
                return BadInput{std::string(flag) + " needs a value"};
            value = argv[++i];
        }
        if (Refusal refusal = option->set(options, flag, value))
            return BadInput{*refusal};
        runFlags = runFlags || option->singleRunOnly;
    }
    // Checked after the loop, when all flags are known, so the conflict is found whichever flag
    // came first.
    if (seen.contains("--setup") && (seen.contains("--source") || seen.contains("--receiver") ||
                                     seen.contains("--frequency") || seen.contains("--option")))
        return BadInput{
            "--setup takes the place of --source, --receiver, --frequency and --option"};
    // --sweep, --resumes and --supersonic are the rows not marked singleRunOnly, so any other flag
    // beside --sweep ends here. A new option's mark decides which side it falls on.
    if (options.sweep && runFlags)
        return BadInput{"--sweep takes no other flag than --resumes and --supersonic"};
    if (seen.contains("--wavefronts") && !options.frames.enabled)
        return BadInput{"--wavefronts needs --frames"};
    // Asks for the flag itself and not for options.wav, because --sound alone also creates those
    // settings, without a file name.
    if (seen.contains("--sound") && !seen.contains("--wav"))
        return BadInput{"--sound needs --wav"};
    return options;
}

}  // namespace sonicle2::trace
