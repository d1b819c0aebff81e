// sonicle2-trace's options: bad input refused in one line, the messages that name the fault and
// show the argument safely, and what good input sets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "trace/trace_options.h"
#include "trace_test_support.h"

namespace sonicle2::trace {
namespace {

using test_support::joined;

// Puts a program name in slot 0, as main would receive it, and the arguments after it. The
// pointers refer to the strings in args, so these must stay alive during the call. Only argc marks
// the end, as no null pointer is appended.
ParseResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"sonicle2-trace"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseTraceOptions(static_cast<int>(argv.size()), argv.data());
}

// Repeats a text of several characters, which the count constructor of std::string can't do. Zero
// or fewer times gives an empty string.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Checks only the form of each refusal: an error, not empty, on one line and short. The exact
// wording is compared in the next test.
TEST(TraceOptions, BadInputIsOneLineAndNothingElse) {
    // The rows cover values out of range or malformed, values missing, flags repeated, flags that
    // can't stand together and flags that need another. 15 is refused as a source only because
    // --supersonic is absent, while 21 is too large even with it. The argument of 120'000 digits
    // is there for the length limit below.
    const std::vector<std::vector<std::string>> bad = {
        {"--source", "7"},
        {"--source", "-7"},
        {"--receiver", "x"},
        {"--frequency", "19"},
        {"--frequency", "41"},
        {"--option", "3"},
        {"--option", "1.0"},
        {"--source", ""},
        {"--source", "+"},
        {"--source", "+-1"},
        {"--source", "++1"},
        {"--source", "+ 1"},
        {"--source", "+7"},
        {"--source", "1e1"},
        {"--source", "99999999999999999999"},
        {"--answer", "maybe"},
        {"--answer", "YES"},
        {"--resumes", "-1"},
        {"--source"},
        {"--source", "1", "--source", "2"},
        {"--frames", "--frames"},
        {"--sweep", "--source", "1"},
        {"--sweep", "--frames"},
        {"--colour", "red"},
        {"-s", "1"},
        {"--source=1"},
        {"extra"},
        {"--source", "1\n2"},
        {"--resumes", "1000001"},
        {"--source", "--help"},
        {"--receiver", "-h"},
        {"--wavefronts", "visible"},
        {"--frames", "--wavefronts", "some"},
        {"--frames", "--wavefronts"},
        {"--frames", "--wavefronts", "all", "--wavefronts", "all"},
        {"--sweep", "--wavefronts", "all"},
        {"--source", std::string(120'000, '7')},
        {"--wav"},
        {"--wav", ""},
        {"--wav", "a.wav", "--wav", "b.wav"},
        {"--sound", "emitted"},
        {"--wav", "a.wav", "--sound", "all"},
        {"--wav", "a.wav", "--sound", "emitted,"},
        {"--wav", "a.wav", "--sound", ""},
        {"--wav", "a.wav", "--sound", "clicks,clicks"},
        {"--measure", "--measure"},
        {"--sweep", "--measure"},
        {"--sweep", "--wav", "a.wav"},
        {"--wav", "--frames"},
        {"--source", "15"},
        {"--supersonic", "--source", "21"},
        {"--supersonic", "--supersonic"},
    };
    for (const auto& args : bad) {
        const ParseResult r = parse(args);
        // get_if gives null when the result holds options or the help request instead of an error.
        const auto* error = std::get_if<BadInput>(&r);
        // An assertion that ends the test, since the lines after it dereference error.
        ASSERT_NE(error, nullptr) << joined(args);
        EXPECT_FALSE(error->message.empty());
        // An argument may itself hold a line break, as "1\n2" does, and that must not split the
        // message.
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
        // Holds however long the argument is, because a message shows no more than 40 characters
        // of it.
        EXPECT_LT(error->message.size(), 200u) << joined(args);
    }
}

// What the message says: the fault, and the offending argument shown so that a terminal neither
// acts on it nor fills up with it.
TEST(TraceOptions, MessagesNameTheFaultAndShowTheArgumentSafely) {
    // The start of the message for a source outside the range that applies without --supersonic.
    // The rows with --supersonic spell out their own text, as the range there is -20 to 20.
    const std::string integer = "--source takes an integer from -6 to 6, not ";
    const std::string answer = "--answer takes yes or no, not ";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Two rules decide the cut at 40. Characters count, not bytes: after 38 letters two of the
    // three two-byte characters still fit. An escape is never split: after 38 letters "\xff" would
    // need four places, so it is left out whole and only the dots follow. For the same reason 100
    // control bytes show as ten escapes of four characters. Where several faults are present, the
    // row also fixes which one is reported: --sweep with --wavefronts is refused for the sweep,
    // not for the missing --frames.
    const std::vector<Case> cases = {
        // A flag where a value belongs: the value is missing.
        {{"--source", "--help"}, "--source needs a value"},
        {{"--resumes", "-h"}, "--resumes needs a value"},
        {{"--answer", "--frames"}, "--answer needs a value"},
        {{"--frames", "--wavefronts", "--sweep"}, "--wavefronts needs a value"},
        {{"--source"}, "--source needs a value"},
        {{"--wavefronts", "visible"}, "--wavefronts needs --frames"},
        {{"--frames", "--wavefronts", "some"}, "--wavefronts takes all or visible, not 'some'"},
        {{"--frames", "--frames"}, "--frames given more than once"},
        {{"--source", "+7"}, integer + "'+7'"},
        {{"--resumes", "+-1"}, "--resumes takes an integer from 0 to 1000000, not '+-1'"},
        // Control characters, C0, DEL and C1, and bytes that are not UTF-8 come back as \xNN.
        {{"--source", "1\n2"}, integer + "'1\\x0a2'"},
        {{"--source", "\x1b[2J\x7f"}, integer + "'\\x1b[2J\\x7f'"},
        {{"--answer", "\xc2\x85"}, answer + "'\\xc2\\x85'"},
        {{"--bogus\xff"}, "unknown argument '--bogus\\xff' (see --help)"},
        {{"--answer", "\xc0\xaf"}, answer + "'\\xc0\\xaf'"},                    // overlong '/'
        {{"--answer", "\xed\xa0\x80"}, answer + "'\\xed\\xa0\\x80'"},           // a surrogate
        {{"--answer", "\xf4\x90\x80\x80"}, answer + "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {{"--answer", "\xe2\x82"}, answer + "'\\xe2\\x82'"},                    // cut short
        {{"--answer", "a\x80z"}, answer + "'a\\x80z'"},  // stray continuation
        // A backslash is doubled, so that an escape is never ambiguous; UTF-8 comes back as it is.
        {{"--answer", "a\\x41"}, answer + "'a\\\\x41'"},
        {{"--answer", "ja\xc3\xb1\xe2\x82\xac\xf0\x9f\x98\x80"},
         answer + "'ja\xc3\xb1\xe2\x82\xac\xf0\x9f\x98\x80'"},
        // No more than 40 characters of an argument, an escape counting as its length.
        {{"--source", std::string(40, '7')}, integer + "'" + std::string(40, '7') + "'"},
        {{"--source", std::string(41, '7')}, integer + "'" + std::string(40, '7') + "'..."},
        {{"--source", std::string(120'000, 'x')}, integer + "'" + std::string(40, 'x') + "'..."},
        {{std::string(120'000, '-')},
         "unknown argument '" + std::string(40, '-') + "'... (see --help)"},
        {{"--answer", std::string(38, 'y') + "\xc3\xa9\xc3\xa9\xc3\xa9"},
         answer + "'" + std::string(38, 'y') + "\xc3\xa9\xc3\xa9'..."},
        {{"--answer", std::string(38, 'y') + "\xff"}, answer + "'" + std::string(38, 'y') + "'..."},
        {{"--answer", std::string(100, '\x01')}, answer + "'" + repeated("\\x01", 10) + "'..."},
        // The sound file and its sounds.
        {{"--sound", "emitted"}, "--sound needs --wav"},
        {{"--wav", ""}, "--wav takes a file name, not ''"},
        {{"--wav", "--measure"}, "--wav needs a value"},
        {{"--wav", "a.wav", "--sound", "emitted,receive"},
         "--sound takes emitted, received and clicks, separated by commas, not "
         "'emitted,receive'"},
        {{"--wav", "a.wav", "--sound", ",clicks"},
         "--sound takes emitted, received and clicks, separated by commas, not ',clicks'"},
        {{"--wav", "a.wav", "--sound", "received,clicks,received"},
         "--sound names received more than once"},
        {{"--sweep", "--wav", "a.wav"},
         "--sweep takes no other flag than --resumes and --supersonic"},
        {{"--measure", "--sweep"}, "--sweep takes no other flag than --resumes and --supersonic"},
        // Each value out of its range, each flag given twice, each flag that needs another.
        {{"--source", "7"}, integer + "'7'"},
        {{"--receiver", "1.5"}, "--receiver takes an integer from -6 to 6, not '1.5'"},
        {{"--frequency", "19"}, "--frequency takes an integer from 20 to 40, not '19'"},
        {{"--frequency", "030x"}, "--frequency takes an integer from 20 to 40, not '030x'"},
        {{"--option", "3"}, "--option takes an integer from 0 to 2, not '3'"},
        {{"--answer", "maybe"}, answer + "'maybe'"},
        {{"--answer"}, "--answer needs a value"},
        {{"--resumes", "-1"}, "--resumes takes an integer from 0 to 1000000, not '-1'"},
        {{"--resumes", "99999999999"},
         "--resumes takes an integer from 0 to 1000000, not '99999999999'"},
        {{"--source", "1", "--source", "1"}, "--source given more than once"},
        {{"--sweep", "--sweep"}, "--sweep given more than once"},
        {{"--measure", "--measure"}, "--measure given more than once"},
        {{"--wav", "run.wav", "--wav", "other.wav"}, "--wav given more than once"},
        {{"--sweep", "--frames"}, "--sweep takes no other flag than --resumes and --supersonic"},
        {{"--sweep", "--wavefronts", "all"},
         "--sweep takes no other flag than --resumes and --supersonic"},
        {{"--wavefronts", "all", "--source", "1"}, "--wavefronts needs --frames"},
        {{"--receiver", "-h"}, "--receiver needs a value"},
        {{"--wav"}, "--wav needs a value"},
        {{"--wav", "run.wav", "--sound", "emitted,,clicks"},
         "--sound takes emitted, received and clicks, separated by commas, not "
         "'emitted,,clicks'"},
        {{"--wav", "run.wav", "--sound", "clicks,clicks"}, "--sound names clicks more than once"},
        {{"--bogus"}, "unknown argument '--bogus' (see --help)"},
        {{"-x"}, "unknown argument '-x' (see --help)"},
        {{"source"}, "unknown argument 'source' (see --help)"},
        {{"--source=1"}, "unknown argument '--source=1' (see --help)"},
        {{"\xff\xfe"}, "unknown argument '\\xff\\xfe' (see --help)"},
        // Faster than sound the velocities reach 20, wherever --supersonic stands.
        {{"--receiver", "-7"}, "--receiver takes an integer from -6 to 6, not '-7'"},
        {{"--source", "21", "--supersonic"}, "--source takes an integer from -20 to 20, not '21'"},
        {{"--supersonic", "--receiver", "-21"},
         "--receiver takes an integer from -20 to 20, not '-21'"},
        {{"--supersonic", "--sweep", "--supersonic"}, "--supersonic given more than once"},
        // A set-up: its own refusal, and never beside the flags it takes the place of.
        {{"--setup", "source=0.33"},
         "--setup: source takes -0.6 to 0.6 in steps of 0.1, not \"0.33\" (the nearest is 0.3)"},
        {{"--setup", "v=1", "--source", "1"},
         "--setup takes the place of --source, --receiver, --frequency and --option"},
        {{"--option", "1", "--setup", "v=1"},
         "--setup takes the place of --source, --receiver, --frequency and --option"},
        {{"--setup", "v=1", "--setup", "v=1"}, "--setup given more than once"},
        {{"--sweep", "--setup", "v=1"},
         "--sweep takes no other flag than --resumes and --supersonic"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse(c.args);
        const auto* error = std::get_if<BadInput>(&r);
        ASSERT_NE(error, nullptr) << joined(c.args);
        // The whole text is compared, so any change to the wording of a message has to be made in
        // the table too.
        EXPECT_EQ(error->message, c.message);
    }
}

// Covers the values that flags set, the defaults, the freedom of order, signed integers and when
// help wins.
TEST(TraceOptions, GoodInput) {
    // The frequency, option, answer and wavefront values all differ from the defaults checked
    // below, so a flag that was read but not stored would show. --source comes last, after flags
    // that take no value, to show that reading goes on past them.
    const ParseResult r =
        parse({"--receiver", "-6", "--frequency", "40", "--option", "0", "--answer", "no",
               "--resumes", "3", "--frames", "--wavefronts", "visible", "--source", "6"});
    // The pointer refers into r, so it is valid only while r lives.
    const auto* o = std::get_if<TraceOptions>(&r);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->run.source, 6);
    EXPECT_EQ(o->run.receiver, -6);
    EXPECT_EQ(o->run.frequency, 40);
    EXPECT_EQ(o->run.option, 0);
    EXPECT_FALSE(o->run.answerYes);
    EXPECT_EQ(o->resumes, 3);
    EXPECT_TRUE(o->frames.enabled);
    EXPECT_EQ(o->frames.wavefronts, WavefrontList::Visible);

    // No arguments at all is good input. This result has to stay in scope to the end of the test,
    // because d points into it and is used again in the last line.
    const ParseResult defaults = parse({});
    const auto* d = std::get_if<TraceOptions>(&defaults);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->run.frequency, 20);
    EXPECT_EQ(d->run.option, 2);
    EXPECT_TRUE(d->run.answerYes);
    EXPECT_FALSE(d->frames.enabled);
    EXPECT_EQ(d->frames.wavefronts, WavefrontList::All);

    // --wavefronts comes before the --frames it needs: the need is judged on the whole command
    // line, not on what has been read so far.
    const ParseResult all = parse({"--wavefronts", "all", "--frames"});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(all));
    EXPECT_EQ(std::get<TraceOptions>(all).frames.wavefronts, WavefrontList::All);

    // A negative number is a value, not a flag.
    const ParseResult negative = parse({"--source", "-6", "--receiver", "-1"});
    // Asserted first because std::get throws when the variant holds something else.
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(negative));
    EXPECT_EQ(std::get<TraceOptions>(negative).run.source, -6);

    // A plus sign is part of an integer, as a minus sign is.
    const ParseResult plus = parse({"--source", "+5", "--frequency", "+40", "--option", "+0"});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(plus));
    // The sign leaves the value as it is, and the range still applies: "+5" is 5, whereas "+7" is
    // refused in the tests above.
    EXPECT_EQ(std::get<TraceOptions>(plus).run.source, 5);
    EXPECT_EQ(std::get<TraceOptions>(plus).run.frequency, 40);
    EXPECT_EQ(std::get<TraceOptions>(plus).run.option, 0);

    // --help where a flag belongs wins over everything else.
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--source", "9", "--help"})));
    // Help wins even over an unknown argument that stands before it. In the place of a value it
    // does not: "--source --help" is refused above as a missing value.
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--bogus", "-h"})));
    // --resumes is one of the two flags that a sweep accepts; the other, --supersonic, is tried in
    // the next test.
    EXPECT_TRUE(std::holds_alternative<TraceOptions>(parse({"--sweep", "--resumes", "2"})));
    EXPECT_FALSE(d->run.supersonic);
}

// --supersonic widens the range of both velocities from 6 to 20 either way, and it must do so for
// values that stand before it as well as after it.
TEST(TraceOptions, FasterThanSound) {
    // The same flags in two orders. In the first, 20 and -15 are read before --supersonic appears,
    // so they can't be refused on sight.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--source", "20", "--receiver", "-15", "--supersonic"},
          std::vector<std::string>{"--supersonic", "--source", "20", "--receiver", "-15"}}) {
        const ParseResult r = parse(args);
        const auto* o = std::get_if<TraceOptions>(&r);
        ASSERT_NE(o, nullptr) << joined(args);
        EXPECT_TRUE(o->run.supersonic);
        EXPECT_EQ(o->run.source, 20);
        EXPECT_EQ(o->run.receiver, -15);
    }
    // The two flags a sweep accepts, given together, with both the sweep and the wider range
    // recorded.
    const ParseResult sweep = parse({"--sweep", "--supersonic", "--resumes", "1"});
    const auto* s = std::get_if<TraceOptions>(&sweep);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->sweep);
    EXPECT_TRUE(s->run.supersonic);
}

// A set-up gives the run the sliders and the option would, whatever else it holds.
TEST(TraceOptions, ASetupSetsTheRunAsTheFlagsDo) {
    // Only the four fields that a set-up replaces are filled in run and compared; its other fields
    // keep their defaults and are not looked at.
    struct Case {
        std::string setup;
        RunSettings run;
    };
    // Velocities come out in tenths, so 0.6 gives 6, and a frequency is multiplied by 20: 2.00
    // gives 40, and 1.03 gives 20.6, which is taken as 21. A source off its steps is refused
    // instead, as 0.33 is in the messages test. Approaching is option 0 and receding is option 1.
    // An empty set-up, or a key left out, keeps the default, and the keys may come in any order.
    // The speed, sounds, graph and start keys are accepted without altering the four fields. In
    // the last row the text up to the # is passed over.
    const std::vector<Case> cases = {
        {"", {}},
        {"v=1&option=approaching&source=0.6&receiver=-0.6&frequency=2.00", {6, -6, 40, 0}},
        {"frequency=1.03&option=receding&receiver=0.1&speed=1/4&sounds=clicks&graph=1&start=1",
         {0, 1, 21, 1}},
        {"https://example.org/#source=-0.3", {-3, 0, 20, 2}},
    };
    for (const Case& c : cases) {
        // --answer is not among the flags that a set-up takes the place of, so the two may be
        // combined. The answer is "no" because the default is yes, which makes a lost flag
        // visible.
        const ParseResult r = parse({"--setup", c.setup, "--answer", "no"});
        const auto* o = std::get_if<TraceOptions>(&r);
        // The set-up text is added to each check because all the rows share these lines, and a
        // failure would not otherwise say which row it came from.
        ASSERT_NE(o, nullptr) << c.setup;
        EXPECT_EQ(o->run.source, c.run.source) << c.setup;
        EXPECT_EQ(o->run.receiver, c.run.receiver) << c.setup;
        EXPECT_EQ(o->run.frequency, c.run.frequency) << c.setup;
        EXPECT_EQ(o->run.option, c.run.option) << c.setup;
        EXPECT_FALSE(o->run.answerYes) << c.setup;
    }
}

// Checks which sounds go into the file for each form of --sound, and that measuring is off unless
// asked for.
TEST(TraceOptions, SoundFileAndMeasurements) {
    const ParseResult none = parse({});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(none));
    EXPECT_FALSE(std::get<TraceOptions>(none).measure);
    // An empty optional means that no sound file was asked for, so there is no need for a special
    // path value.
    EXPECT_FALSE(std::get<TraceOptions>(none).wav.has_value());

    // The three values in sounds stand for the emitted tone, the received tone and the clicks, in
    // that order.
    struct Case {
        std::vector<std::string> args;
        SoundChoice sounds;
    };
    // The names in the list may come in any order, and --sound may stand before the --wav it
    // needs. "clicks,received" therefore gives false, true, true.
    const std::vector<Case> cases = {
        {{"--wav", "run.wav"}, {true, true, true}},  // all three unless told
        {{"--wav", "run.wav", "--sound", "emitted"}, {true, false, false}},
        {{"--sound", "clicks,received", "--wav", "run.wav"}, {false, true, true}},
        {{"--wav", "run.wav", "--sound", "received,emitted,clicks"}, {true, true, true}},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse(c.args);
        const auto* o = std::get_if<TraceOptions>(&r);
        ASSERT_NE(o, nullptr) << joined(c.args);
        // Must hold before the path and sounds are read, since dereferencing an empty optional is
        // undefined.
        ASSERT_TRUE(o->wav.has_value());
        EXPECT_EQ(o->wav->path, "run.wav");
        // Each sound is compared on its own, so a failure shows which one was wrongly switched on
        // or off.
        EXPECT_EQ(o->wav->sounds.emittedTone, c.sounds.emittedTone) << joined(c.args);
        EXPECT_EQ(o->wav->sounds.receivedTone, c.sounds.receivedTone) << joined(c.args);
        EXPECT_EQ(o->wav->sounds.pulseClicks, c.sounds.pulseClicks) << joined(c.args);
    }

    // --measure takes no value, so the --source after it must still be read as a flag; the check
    // for 4 below shows that it was. Outside a sweep it combines with --resumes too.
    const ParseResult measured = parse({"--measure", "--source", "4", "--resumes", "1"});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(measured));
    EXPECT_TRUE(std::get<TraceOptions>(measured).measure);
    EXPECT_EQ(std::get<TraceOptions>(measured).run.source, 4);
}

}  // namespace
}  // namespace sonicle2::trace
