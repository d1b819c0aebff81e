/*
 * Checks the trace tool from its command line to its output: parsing and error messages, the
 * events of a run, the one-line sweep form, the added measurements and the sound file. Small
 * helpers run one layer at a time and gather what it writes in memory, so that most checks compare
 * exact text. Other sinks throw on purpose, to show that a failure stops the work and to cut short
 * a run that would go on too long. The sound file is compared with samples rendered directly from
 * the simulation, in a temporary directory that is removed afterwards. Those file tests rely on
 * POSIX calls and on the system's error texts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/simulation.h"
#include "core/sound.h"
#include "core/wavefronts.h"
#include "trace/text_output.h"
#include "trace/trace_options.h"
#include "trace/trace_run.h"
#include "trace/trace_tool.h"

namespace sonicle2::trace {
namespace {

// Builds a command line as main would get it, with the program name first. The pointers lead into
// args, which outlives the call. No null pointer follows the last argument, so the count alone
// bounds the array.
ParseResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"sonicle2-trace"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseTraceOptions(static_cast<int>(argv.size()), argv.data());
}

// Names a case in a failure report. Each argument is cut to 60 characters, because some cases pass
// one of 120,000.
std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args)
        out += arg.substr(0, 60) + ' ';
    return out;
}

// Collects each event whole.
class EventList final : public EventSink {
  public:
    // An event may come in several pieces; they are joined here until endEvent says that it is
    // complete.
    void write(std::string_view piece) override { current_ += piece; }
    // Clearing after the push lets the next event start empty. Text written after the last
    // endEvent would stay in current_ and never show up in events.
    void endEvent() override {
        events.push_back(current_);
        current_.clear();
    }
    std::vector<std::string> events;

  private:
    // The pieces of the event that has not ended yet.
    std::string current_;
};

// Runs the settings and returns one string for each event, in order. Frames are left out unless
// the caller asks for them.
std::vector<std::string> events(const RunSettings& settings, int resumes, FrameDetail frames = {}) {
    EventList list;
    traceRun(settings, resumes, frames, list);
    return list.events;
}

// An output that keeps what it is given in one string, with no division into events or writes.
class TextCollector final : public TextOutput {
  public:
    void write(std::string_view piece) override { text += piece; }
    // Nothing is buffered, so text is up to date after each write.
    void flush() override {}
    std::string text;
};

// Returns the sweep form's text as it was written, including its end, which the sweep test checks
// to the last character.
std::string sweepLine(const RunSettings& settings, int resumes) {
    TextCollector out;
    traceSweepLine(settings, resumes, out);
    return out.text;
}

// Used to spell out expected messages made of many equal escapes. Zero or fewer times gives an
// empty string.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Searching backwards from position 0 can match only at the start, so a long event is not scanned
// to its end. A prefix longer than the text gives false.
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

TEST(TraceOptions, BadInputIsOneLineAndNothingElse) {
    // Values just outside a range stand beside malformed ones: 7 and -7 for velocities from -6 to
    // 6, 19 and 41 for frequencies from 20 to 40, 1000001 for the resumes, of which 1000000 are
    // still accepted. The rest are repeated flags, missing values and flags that do not go
    // together.
    const std::vector<std::vector<std::string>> bad = {
        {"--source", "7"},
        {"--source", "-7"},
        {"--receiver", "x"},
        {"--frequency", "19"},
        {"--frequency", "41"},
        {"--option", "3"},
        {"--option", "1.0"},
        {"--source", ""},
        {"--source", "+1"},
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
    };
    for (const auto& args : bad) {
        const ParseResult r = parse(args);
        // get_if gives null when parsing ended in options or help, so the assertion has to come
        // before the message is read.
        const auto* error = std::get_if<BadInput>(&r);
        ASSERT_NE(error, nullptr) << joined(args);
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
        // The limit holds for the argument of 120,000 digits too: the message may show only a part
        // of it.
        EXPECT_LT(error->message.size(), 200u) << joined(args);
    }
}

// What the message says: the fault, and the offending argument shown so that a terminal neither
// acts on it nor fills up with it.
TEST(TraceOptions, MessagesNameTheFaultAndShowTheArgumentSafely) {
    // The two openings shared by the cases below; each case adds the quoted argument in the form
    // it must be shown.
    const std::string integer = "--source takes an integer from -6 to 6, not ";
    const std::string answer = "--answer takes yes or no, not ";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The cut at 40 counts characters as shown, not bytes. After 38 letters two accented letters
    // still fit, though each takes two bytes, and the third is dropped. After the same 38 letters
    // the byte ff would need the four characters of its escape, 42 in all, so it is left out whole
    // rather than split. A hundred bytes of 01 therefore show as ten escapes.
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
        {{"--sweep", "--wav", "a.wav"}, "--sweep takes no other flag than --resumes"},
        {{"--measure", "--sweep"}, "--sweep takes no other flag than --resumes"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse(c.args);
        const auto* error = std::get_if<BadInput>(&r);
        ASSERT_NE(error, nullptr) << joined(c.args);
        // The whole message is compared, so a change of wording in the parser must be made here as
        // well.
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(TraceOptions, GoodInput) {
    // The flags stand in no special order, and --source comes last to show that. Frequency,
    // option, answer and wavefronts get values other than the defaults checked further down, so a
    // flag that was read but not stored would be noticed.
    const ParseResult r =
        parse({"--receiver", "-6", "--frequency", "40", "--option", "0", "--answer", "no",
               "--resumes", "3", "--frames", "--wavefronts", "visible", "--source", "6"});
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

    // No arguments at all is a valid command line and gives the defaults.
    const ParseResult defaults = parse({});
    const auto* d = std::get_if<TraceOptions>(&defaults);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->run.frequency, 20);
    EXPECT_EQ(d->run.option, 2);
    EXPECT_TRUE(d->run.answerYes);
    EXPECT_FALSE(d->frames.enabled);
    EXPECT_EQ(d->frames.wavefronts, WavefrontList::All);

    // --wavefronts depends on --frames but may come before it, so the dependency can be judged
    // only once the whole line has been read.
    const ParseResult all = parse({"--wavefronts", "all", "--frames"});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(all));
    EXPECT_EQ(std::get<TraceOptions>(all).frames.wavefronts, WavefrontList::All);

    // A negative number is a value, not a flag.
    const ParseResult negative = parse({"--source", "-6", "--receiver", "-1"});
    // std::get throws when the result holds another alternative; asserting first gives a plain
    // test failure instead.
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(negative));
    EXPECT_EQ(std::get<TraceOptions>(negative).run.source, -6);

    // --help where a flag belongs wins over everything else.
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--source", "9", "--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--bogus", "-h"})));
    // --resumes is the one flag that --sweep accepts beside it.
    EXPECT_TRUE(std::holds_alternative<TraceOptions>(parse({"--sweep", "--resumes", "2"})));
}

TEST(TraceOptions, SoundFileAndMeasurements) {
    const ParseResult none = parse({});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(none));
    EXPECT_FALSE(std::get<TraceOptions>(none).measure);
    EXPECT_FALSE(std::get<TraceOptions>(none).wav.has_value());

    // The arguments and the sounds they must select, in the order emitted tone, received tone,
    // pulse clicks.
    struct Case {
        std::vector<std::string> args;
        SoundChoice sounds;
    };
    // A list given with --sound replaces the full default instead of adding to it: emitted alone
    // switches the other two off. Neither the order of the names nor the order of the two flags
    // matters.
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
        ASSERT_TRUE(o->wav.has_value());
        EXPECT_EQ(o->wav->path, "run.wav");
        // The three choices are compared one by one, so a failure tells which sound is wrong.
        EXPECT_EQ(o->wav->sounds.emittedTone, c.sounds.emittedTone) << joined(c.args);
        EXPECT_EQ(o->wav->sounds.receivedTone, c.sounds.receivedTone) << joined(c.args);
        EXPECT_EQ(o->wav->sounds.pulseClicks, c.sounds.pulseClicks) << joined(c.args);
    }

    // --measure takes no value: the flag after it must still be read as a flag, which the source
    // of 4 confirms.
    const ParseResult measured = parse({"--measure", "--source", "4", "--resumes", "1"});
    ASSERT_TRUE(std::holds_alternative<TraceOptions>(measured));
    EXPECT_TRUE(std::get<TraceOptions>(measured).measure);
    EXPECT_EQ(std::get<TraceOptions>(measured).run.source, 4);
}

TEST(TraceRun, EventsOfARun) {
    // Equal velocities keep the dots at a fixed distance, so they cannot approach and then recede
    // as option 2 asks. The run stops at the refusal.
    RunSettings refused{3, 3, 20, 2, true};
    EXPECT_EQ(events(refused, 0),
              std::vector<std::string>{
                  R"({"event":"refused","message":"V source = V receiver and Option = approaching )"
                  R"(and recedind. Change velocity or option."})"});

    // Only the last field separates this from a run that goes ahead: with yes the same velocities
    // and option do start, as the measuring cases below use them.
    RunSettings declined{5, -2, 20, 0, false};
    EXPECT_EQ(events(declined, 0),
              std::vector<std::string>{
                  R"({"event":"question","message":"V source and V receiver with opposite signs. )"
                  R"(The only option: approaching and receding. Continue ?","answer":"no"})"});

    // Example C with one resume: the arrival after the full chart ends the run again.
    const std::vector<std::string> c = events({-5, 0, 21, 1, true}, 1);
    // The period is expected with all its digits. Rounding it to 3.9 in the output would lose the
    // exact double and fail here.
    EXPECT_EQ(c.front(), R"({"event":"start","option":1,"sourceStartX":595,"receiverStartX":595,)"
                         R"("chartScale":6,"pulsePeriod":3.9000000000000004})");
    EXPECT_EQ(c[1], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    int ends = 0, resumes = 0;
    for (const std::string& e : c) {
        ends += startsWith(e, R"({"event":"end")");
        // The equality is evaluated before the addition, so each matching event adds 1. A resume
        // event has no fields, which allows comparing it whole.
        resumes += e == R"({"event":"resume"})";
    }
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(resumes, 1);
}

TEST(TraceRun, FramesComeBeforeTheirTicksEvents) {
    const std::vector<std::string> e = events({-5, 0, 20, 1, true}, 0, {true});
    // The frame of tick 0 comes straight after the start event, and the arrival of the same tick
    // only after the frame. A reader can thus draw the tick before it handles what happened in it.
    EXPECT_EQ(e[1], R"({"event":"frame","tick":0,"simTime":0,"sourceX":595,"receiverX":595,)"
                    R"("emittedCount":0,"markerRow":2,"wavefronts":[[595,0]]})");
    EXPECT_EQ(e[2], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    // Tick 1 stands at time 0.1. The 50 characters end just after the sourceX key, so the position
    // itself is not checked.
    EXPECT_EQ(e[3].substr(0, 50), R"({"event":"frame","tick":1,"simTime":0.1,"sourceX":)");
    EXPECT_EQ(e.back().substr(0, 27), R"({"event":"end","tick":840,")");
    // The reason for stopping is an event of its own, with the same tick, directly before the end
    // event.
    EXPECT_EQ(e[e.size() - 2], R"({"event":"stopRun","tick":840,"by":"chart"})");
}

// The rows of a frame's wavefronts array.
std::vector<std::vector<std::int64_t>> wavefrontRows(const std::string& frame) {
    const std::string_view key = R"("wavefronts":[)";
    std::vector<std::vector<std::int64_t>> rows;
    // Moves past the key to the first row. The caller must pass a frame event, since the position
    // found is used as it is.
    const char* p = frame.data() + frame.find(key) + key.size();
    const char* end = frame.data() + frame.size();
    while (p < end && *p == '[') {
        std::vector<std::int64_t> row;
        // Each turn starts on the '[' or ',' before a number and leaves p on the character after
        // it, so a comma means one more number and a closing bracket ends the row. Rows of two and
        // of three numbers are both read this way.
        do {
            std::int64_t number = 0;
            p = std::from_chars(p + 1, end, number).ptr;
            row.push_back(number);
        } while (p < end && *p == ',');
        rows.push_back(row);
        // After a row that is not the last this lands on the next '['. After the last one it lands
        // behind the list, where the loop condition fails.
        p += 2;  // "]," or "]]"
    }
    return rows;
}

// With --wavefronts visible a frame lists exactly the wavefronts of the full list that can touch
// the scene, each with its pulse number, pulse 0 first.
TEST(TraceRun, VisibleWavefrontsAreThoseOfTheFullListThatTouchTheScene) {
    // Settings and resumes chosen so that some circles cannot touch the scene, each case for a
    // different reason.
    struct Case {
        RunSettings settings;
        int resumes;
    };
    const std::vector<Case> cases = {
        {{6, -6, 30, 2, true}, 0},    // passing, both dots leaving the track
        {{0, 0, 40, 2, true}, 40},    // at rest for long: the oldest circles contain the scene
        {{6, 0, 40, 0, true}, 200},   // the source far beyond the track: new circles lie outside
        {{-4, -1, 33, 0, true}, 60},  // the same on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.settings.source << ", receiver "
                                        << c.settings.receiver << ", resumes " << c.resumes);
        // The same run is traced twice, and only the choice of wavefronts differs. Equal event
        // counts then let the two lists be compared index by index.
        const std::vector<std::string> all = events(c.settings, c.resumes, {true});
        const std::vector<std::string> visible =
            events(c.settings, c.resumes, {true, WavefrontList::Visible});
        ASSERT_EQ(all.size(), visible.size());
        std::size_t framesLeavingOut = 0;
        for (std::size_t e = 0; e < all.size(); ++e) {
            // Events other than frames must not depend on the wavefront choice at all.
            if (!startsWith(all[e], R"({"event":"frame")")) {
                EXPECT_EQ(visible[e], all[e]);
                continue;
            }
            const auto listStart = all[e].find(R"("wavefronts")");
            // Up to the list the two frames must agree to the character: tick, time, positions,
            // count and marker row.
            ASSERT_EQ(visible[e].substr(0, listStart), all[e].substr(0, listStart));
            std::vector<std::vector<std::int64_t>> expected;
            const auto rows = wavefrontRows(all[e]);
            // In the full list the row's index is the pulse number, since nothing is left out. A
            // touching row [595,0] at index 0 is thus expected as [0,595,0].
            for (std::size_t pulse = 0; pulse < rows.size(); ++pulse) {
                ASSERT_EQ(rows[pulse].size(), 2u);
                const Wavefront w{static_cast<std::int32_t>(rows[pulse][0]),
                                  static_cast<std::int32_t>(rows[pulse][1])};
                if (touchesScene(w))
                    expected.push_back({static_cast<std::int64_t>(pulse), w.centerX, w.radius});
            }
            // Comparing whole vectors checks the order as well as the contents: pulse numbers must
            // rise.
            ASSERT_EQ(wavefrontRows(visible[e]), expected) << visible[e];
            framesLeavingOut += expected.size() < rows.size();
        }
        // Requires each case to leave out something at least once; otherwise equal lists would
        // pass without trying the filter.
        EXPECT_GT(framesLeavingOut, 0u);
    }
}

// A frame lists every pulse emitted so far, thousands in a long session: it must reach the
// output in pieces, never held whole.
TEST(TraceRun, ALongFrameIsHandedOnInPieces) {
    // Thrown by the sink to leave traceRun as soon as a long enough frame has been seen. The
    // million resumes are never run through.
    struct LongFrameSeen {};
    // Measures the text instead of storing it. The object lives outside traceRun, so its figures
    // can still be read after the exception.
    class PieceSizes final : public EventSink {
      public:
        void write(std::string_view piece) override {
            largestPiece = std::max(largestPiece, piece.size());
            eventSize += piece.size();
        }
        void endEvent() override {
            // Three times the piece size is far enough for the division to show. Shorter events
            // just reset the count, and the run goes on until its frames have grown.
            if (eventSize >= 3 * kEventPieceSize)
                throw LongFrameSeen{};
            eventSize = 0;
        }
        // Covers the whole run and is not reset between events, whereas eventSize counts the
        // current event only.
        std::size_t largestPiece = 0;
        std::size_t eventSize = 0;
    } sizes;
    // At rest, each resume goes on to the next arrival: the session never ends by itself.
    EXPECT_THROW(traceRun({0, 0, 40, 2, true}, 1'000'000, {true}, sizes), LongFrameSeen);
    // A piece may exceed kEventPieceSize by up to 64 bytes; one that grew with the number of
    // wavefronts would go beyond that.
    EXPECT_LE(sizes.largestPiece, kEventPieceSize + 64);
}

TEST(TraceRun, SweepLine) {
    // The settings come first on the line and the events follow as an array, so even a refused run
    // gives one complete object.
    EXPECT_EQ(sweepLine({3, 3, 20, 2, true}, 2),
              R"({"source":3,"receiver":3,"frequency":20,"option":2,"events":[{"event":"refused",)"
              R"("message":"V source = V receiver and Option = approaching and recedind. Change )"
              R"(velocity or option."}]})");
    const std::string line = sweepLine({-5, 0, 21, 1, true}, 1);
    EXPECT_TRUE(startsWith(line, R"({"source":-5,"receiver":0,"frequency":21,"option":1,"events":)"
                                 R"([{"event":"start","option":1,)"))
        << line.substr(0, 120);
    // Checks the seams between events: a comma joins the objects, and the run goes on with an
    // arrival directly after the resume, without a second start event.
    EXPECT_NE(line.find(R"(},{"event":"resume"},{"event":"arrival")"), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 3), "}]}");
}

// An output whose every write and flush fails with the given exception.
class FailingOutput final : public TextOutput {
  public:
    // Takes a callable that is expected to throw. If it returned, the write or flush would count
    // as a success.
    explicit FailingOutput(std::function<void()> fail) : fail_(std::move(fail)) {}
    void write(std::string_view) override {
        // Counted before failing, because the exception leaves the function at the next line.
        ++calls;
        fail_();
    }
    void flush() override {
        ++calls;
        fail_();
    }
    // Writes and flushes together, so a value of 1 shows that nothing was tried again after the
    // first failure.
    int calls = 0;

  private:
    std::function<void()> fail_;
};

// Runs the whole tool in this process. The status and the message come back as a value, while the
// regular output goes to the given sink.
ToolOutcome runTool(const std::vector<std::string>& args, TextOutput& output) {
    std::vector<const char*> argv = {"sonicle2-trace"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return runTraceTool(static_cast<int>(argv.size()), argv.data(), output);
}

// A failure while writing ends the tool at once with its status and one line; a reader that
// closed the pipe ends it quietly.
TEST(TraceTool, RunTimeFailuresEndItAtOnce) {
    // A failure to raise, with the status and message the tool must end with. An empty message
    // means that it ends quietly.
    struct Case {
        const char* what;
        std::function<void()> fail;
        int status;
        std::string message;
    };
    // EPIPE stands apart: a reader that has seen enough is no error, so the status is 0. The
    // others give status 1 and a text that names the cause.
    const std::vector<Case> cases = {
        {"disk full", [] { throw OutputFailed{ENOSPC}; }, 1,
         "cannot write the output: No space left on device"},
        {"stdout closed", [] { throw OutputFailed{EBADF}; }, 1,
         "cannot write the output: Bad file descriptor"},
        {"reader gone", [] { throw OutputFailed{EPIPE}; }, 0, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, 1, "out of memory"},
    };
    // Three ways of writing: the usage text, the sweep and a single run. With a million resumes
    // the last two would take very long if the tool went on after the failure.
    const std::vector<std::vector<std::string>> invocations = {
        {"--help"}, {"--sweep", "--resumes", "1000000"}, {"--frames", "--resumes", "1000000"}};
    for (const Case& c : cases) {
        for (const auto& args : invocations) {
            SCOPED_TRACE(testing::Message() << c.what << ": " << joined(args));
            // A new sink for each run, so that its count starts from 0.
            FailingOutput output(c.fail);
            const ToolOutcome outcome = runTool(args, output);
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.message, c.message);
            // One call means no second write and no closing flush on an output that has already
            // failed.
            EXPECT_EQ(output.calls, 1);
        }
    }
}

TEST(TraceTool, BadInputWritesNothingAndHelpWritesTheUsage) {
    TextCollector output;
    // Here --help stands where the value of --source belongs, so it is bad input with status 2,
    // and the message goes into the outcome rather than the output.
    const ToolOutcome bad = runTool({"--frames", "--source", "--help"}, output);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.message, "--source needs a value");
    EXPECT_EQ(output.text, "");

    // The same collector is used again. It must still be empty at this point, or the usage text
    // would not be its whole content.
    const ToolOutcome help = runTool({"--source", "9", "--help"}, output);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.message, "");
    EXPECT_EQ(output.text, kUsage);
}

// A number field of a JSON event, if it has it.
std::optional<double> number(const std::string& event, std::string_view key) {
    // The quotes and the colon make the key match whole: asking for time does not find simTime,
    // and pulse does not find pulsePeriod.
    const std::string quotedKey = "\"" + std::string(key) + "\":";
    const std::size_t at = event.find(quotedKey);
    if (at == std::string::npos)
        return std::nullopt;
    double value = 0;
    const char* first = event.data() + at + quotedKey.size();
    const auto [end, error] = std::from_chars(first, event.data() + event.size(), value);
    // A number counts only if it reaches the end of its field, so a comma or a closing brace must
    // follow. Text or null in its place gives no value, just as a missing key does. Reading *end
    // is allowed even at the end of the string, where the terminator stands.
    if (error != std::errc{} || (*end != ',' && *end != '}'))
        return std::nullopt;
    return value;
}

// Like events(), but with measuring switched on and the other extras left at their defaults.
std::vector<std::string> measuredEvents(const RunSettings& settings, int resumes,
                                        FrameDetail frames = {}) {
    EventList list;
    RunExtras extras;
    extras.measure = true;
    traceRun(settings, resumes, frames, list, extras);
    return list.events;
}

// --measure adds its emission events and fields and changes nothing else.
TEST(TraceRun, MeasuringOnlyAdds) {
    struct Case {
        RunSettings settings;
        int resumes;
        bool frames;
    };
    // The cases mix runs with and without resumes and frames. The last two never start: one is
    // refused, the other is declined at the question.
    const std::vector<Case> cases = {
        {{4, -2, 30, 2, true}, 0, false}, {{-5, 0, 21, 1, true}, 1, true},
        {{0, 0, 40, 2, true}, 2, false},  {{5, -2, 20, 0, true}, 0, true},
        {{3, 3, 20, 2, true}, 0, false},  {{5, -2, 20, 0, false}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "source " << c.settings.source << ", receiver " << c.settings.receiver);
        const std::vector<std::string> plain = events(c.settings, c.resumes, {c.frames});
        std::vector<std::string> stripped;
        int emissions = 0;
        // The loop takes each event by value because the steps below cut it.
        for (std::string e : measuredEvents(c.settings, c.resumes, {c.frames})) {
            if (startsWith(e, R"({"event":"emission",)")) {
                ++emissions;
                continue;
            }
            // The added fields stand at the end, from time onwards, so cutting there and closing
            // the brace restores the plain event. If the field were missing, nothing would be cut
            // and the extra brace would make the comparison fail.
            if (startsWith(e, R"({"event":"arrival",)"))
                e = e.substr(0, e.find(R"(,"time":)")) + "}";
            // The start event is handled in the same way, with emittedF0 as the first added field.
            if (startsWith(e, R"({"event":"start",)"))
                e = e.substr(0, e.find(R"(,"emittedF0":)")) + "}";
            stripped.push_back(e);
        }
        EXPECT_EQ(stripped, plain);
        // A refused or declined run consists of one event and emits nothing, so emissions are
        // demanded only of longer runs.
        if (plain.size() > 1) {
            EXPECT_GT(emissions, 0);
        }
    }
}

// The measurements of one run against the formula: source 0.4 c right, receiver 0.2 c left,
// pulse period 3, approaching and receding. Emitted 4/3 f0; received (10 + 2) / (10 - 4) times
// that while they approach, (10 - 2) / (10 + 4) times once they have passed.
TEST(TraceRun, MeasurementsFollowTheFormula) {
    const std::vector<std::string> e = measuredEvents({4, -2, 30, 2, true}, 0);
    ASSERT_FALSE(e.empty());
    // In units of f0 this is about 1.333. The two received values follow from it: 2.667 while
    // approaching and 0.762 while receding.
    const double emitted = 4.0 / 3.0;
    const double approaching = emitted * 12.0 / 6.0;
    const double receding = emitted * 8.0 / 14.0;
    // A missing field reads as 0, which cannot equal the expected value, so its absence fails too.
    EXPECT_DOUBLE_EQ(number(e.front(), "emittedF0").value_or(0), emitted);

    std::int64_t pulsesEmitted = 0;
    std::optional<double> previousArrival;
    std::int64_t passedAt = -1;  // the first pulse received after they passed
    std::int64_t pulsesReceived = 0;
    for (const std::string& event : e) {
        SCOPED_TRACE(event);
        // Events without a tick, such as the start, give -1, and neither branch below uses it for
        // them.
        const double tick = number(event, "tick").value_or(-1);
        if (startsWith(event, R"({"event":"emission",)")) {
            const double n = static_cast<double>(pulsesEmitted);
            // Emissions must come in the order of their pulse numbers, without a gap. Comparing
            // the optional itself makes a missing field fail.
            EXPECT_EQ(number(event, "pulse"), n);
            const double time = number(event, "time").value_or(-1);
            EXPECT_NEAR(time, 3 * n, 1e-9);
            // The first frame at or after the emission marks it.
            EXPECT_GE(tick * 0.1, time - 1e-9);
            EXPECT_LT(tick * 0.1, time + 0.1 + 1e-9);
            // The chart moves 6 rows per unit of time and starts at row 2. Pulse 1, emitted at
            // time 3, is therefore at row 20.
            EXPECT_EQ(number(event, "chartRow"), 6 * 3 * n + 2);
            // The first pulse has no predecessor, so the field must be absent rather than 0.
            if (pulsesEmitted == 0)
                EXPECT_EQ(number(event, "sincePrevious"), std::nullopt);
            else
                EXPECT_NEAR(number(event, "sincePrevious").value_or(0), 3, 1e-9);
            ++pulsesEmitted;
        }
        if (startsWith(event, R"({"event":"arrival",)")) {
            EXPECT_EQ(number(event, "pulse"), static_cast<double>(pulsesReceived));
            const double time = number(event, "time").value_or(-1);
            EXPECT_NEAR(time, tick * 0.1, 1e-9);
            const double formula = number(event, "formulaF0").value_or(0);
            // The first arrival with the receding value fixes the moment of passing. From then on
            // that value is required, so a return to the approaching one would fail.
            if (passedAt < 0 && std::fabs(formula - receding) < 1e-12)
                passedAt = pulsesReceived;
            EXPECT_NEAR(formula, passedAt < 0 ? approaching : receding, 1e-12);
            if (!previousArrival) {
                EXPECT_EQ(number(event, "sincePrevious"), std::nullopt);
                EXPECT_EQ(number(event, "measuredF0"), std::nullopt);
            } else {
                const double since = number(event, "sincePrevious").value_or(0);
                EXPECT_NEAR(since, time - *previousArrival, 1e-9);
                // The received frequency is the emitted one times the emission period over the
                // arrival interval. An interval of 1.5 gives 4/3 * 3 / 1.5 = 2.667, the
                // approaching value. The tolerance is relative because the value varies with the
                // interval.
                EXPECT_NEAR(number(event, "measuredF0").value_or(0), emitted * 3 / since,
                            1e-12 * emitted * 3 / since);
            }
            // Updated last, since the checks above still need the arrival before this one.
            previousArrival = time;
            ++pulsesReceived;
        }
    }
    // The change must fall inside the run: at least two pulses arrive before it and at least one
    // more after the first receding one. This also rejects a run in which the dots never pass.
    EXPECT_GT(passedAt, 1);
    EXPECT_LT(passedAt, pulsesReceived - 1);
}

// A fresh directory for files a test writes, removed with what it holds.
class ScratchDirectory {
  public:
    // mkdtemp replaces the six X in the buffer itself, so it needs a writable string, and name is
    // copied only afterwards. On failure the path stays empty, which the tests check before they
    // use it.
    ScratchDirectory() {
        std::string name = testing::TempDir() + "sonicle2-trace-XXXXXX";
        path_ = ::mkdtemp(name.data()) ? name : std::string();
    }
    // Gives the owner full rights on the directory first, as removing its entries needs them.
    // Errors go into a local code, because a destructor must not throw.
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time, possibly while the first object was
    // still in use.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }
    // Lists the names directly inside, not those in subdirectories. They are sorted because a
    // directory iterator promises no order, and the tests compare whole lists.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    // Empty if the directory could not be made.
    std::string path_;
};

// Reads the file byte for byte. A file that cannot be opened gives an empty string, which the
// callers' checks of size or header then reject.
std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads up to four bytes, the last one first, so that each step shifts the higher bytes up: 80 bb
// 00 00 gives 0xbb80, which is 48000. The cast to unsigned char keeps a byte such as bb from
// becoming negative. The caller makes sure that the bytes lie inside the string.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The run's sound made here directly: each tick's, as the window plays it, and a stop at each
// end of the run.
StereoSamples soundOfRun(const RunSettings& settings, int resumes, const SoundChoice& choice) {
    Simulation sim;
    sim.setSourceVelocity(settings.source);
    sim.setReceiverVelocity(settings.receiver);
    // The settings must be able to start without a question, as nobody answers one here.
    EXPECT_EQ(sim.checkStart(static_cast<MotionOption>(settings.option)), StartCheck::Go);
    sim.start(settings.frequency, static_cast<MotionOption>(settings.option));
    // One generator serves the whole run, resumes included, so whatever state it keeps carries
    // over from tick to tick.
    SoundGenerator generator;
    generator.setChoice(choice);
    StereoSamples all;
    StereoSamples piece;
    while (isTicking(sim.controlState())) {
        // The tick comes first because tickSound reads the state it leaves behind, together with
        // its result. The scene is skipped, as only the sound is wanted.
        const TickResult result = sim.tick(SceneOutput::Skip);
        // Emptied before rendering, so that only this tick's samples are appended to the run's
        // sound.
        piece.clear();
        generator.renderTick(tickSound(sim.state(), result, settings.frequency), piece);
        all.insert(all.end(), piece.begin(), piece.end());
        if (!result.end.any())
            continue;
        piece.clear();
        // The stop follows the sound of the tick that ended the run, and it is rendered before
        // each resume as well as at the final end.
        generator.renderStop(piece);
        all.insert(all.end(), piece.begin(), piece.end());
        // With resumes at 1 the first end resumes and leaves 0; the second does not, and the loop
        // ends once the simulation has stopped ticking.
        if (resumes-- > 0)
            sim.resume();
    }
    return all;
}

// The file is a 16-bit 48 kHz stereo PCM WAV holding exactly the run's sound, little endian; the
// JSON Lines are those of the run without it.
TEST(TraceTool, SoundFileHoldsTheRunsSound) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    // The sound arguments are kept apart because --sound is refused without --wav, and the
    // comparison run has no --wav. The settings must say the same as args, defaults included,
    // since the expected sound is made from them.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> soundArgs;
        RunSettings settings;
        int resumes;
        SoundChoice sounds;
    };
    const std::vector<Case> cases = {
        {{"--source", "5", "--receiver", "2", "--option", "1", "--resumes", "1"},
         {"--sound", "received,clicks"},
         {5, 2, 20, 1, true},
         1,
         {false, true, true}},
        {{"--source", "-6", "--receiver", "6", "--frequency", "40"},
         {},
         {-6, 6, 40, 2, true},
         0,
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args) + joined(c.soundArgs));
        // Both cases write to the same name, so the second one also replaces the file of the
        // first.
        const std::string path = directory.path() + "/run.wav";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), c.soundArgs.begin(), c.soundArgs.end());
        args.insert(args.end(), {"--wav", path});
        TextCollector withSound;
        const ToolOutcome outcome = runTool(args, withSound);
        ASSERT_EQ(outcome.status, 0) << outcome.message;
        EXPECT_EQ(outcome.message, "");
        TextCollector without;
        // The same run without a sound file must write the same lines, to the character.
        ASSERT_EQ(runTool(c.args, without).status, 0);
        EXPECT_EQ(withSound.text, without.text);
        // The finished file has to be the only entry: a temporary file left behind would appear
        // here.
        EXPECT_EQ(directory.entries(), std::vector<std::string>{"run.wav"});

        const std::string wav = fileContents(path);
        const StereoSamples expected = soundOfRun(c.settings, c.resumes, c.sounds);
        // Each sample takes two bytes, and the left and right samples are counted separately.
        const std::size_t dataBytes = 2 * expected.size();
        ASSERT_EQ(wav.size(), 44 + dataBytes);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 are
        // counted.
        EXPECT_EQ(littleEndian(wav, 4, 4), 36 + dataBytes);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(littleEndian(wav, 16, 4), 16u);      // the format chunk's size
        EXPECT_EQ(littleEndian(wav, 20, 2), 1u);       // PCM
        EXPECT_EQ(littleEndian(wav, 22, 2), 2u);       // channels
        EXPECT_EQ(littleEndian(wav, 24, 4), 48000u);   // frames per second
        EXPECT_EQ(littleEndian(wav, 28, 4), 192000u);  // bytes per second
        EXPECT_EQ(littleEndian(wav, 32, 2), 4u);       // bytes per frame
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u);      // bits per sample
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(littleEndian(wav, 40, 4), dataBytes);
        // Differences are counted and checked once; an expectation for each sample could flood the
        // report.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += static_cast<std::int16_t>(littleEndian(wav, 44 + 2 * i, 2)) != expected[i];
        EXPECT_EQ(differing, 0u);
    }

    // A refused run has no sound: the file holds the header alone.
    const std::string refused = directory.path() + "/refused.wav";
    TextCollector output;
    // A refusal is a regular result of a run, not a failure of the tool, so the status is 0 and
    // the file is still made.
    ASSERT_EQ(runTool({"--source", "3", "--receiver", "3", "--wav", refused}, output).status, 0);
    const std::string wav = fileContents(refused);
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(littleEndian(wav, 40, 4), 0u);
}

// An existing file is replaced whole and keeps its permissions; a symbolic link stays a link,
// and the file it names is replaced.
TEST(TraceTool, SoundFileReplacesAnExistingFile) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string file = directory.path() + "/old.wav";
    const std::string link = directory.path() + "/link.wav";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the tool runs.
    std::ofstream(file) << "not a sound";
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    // The target is relative, so it is looked up beside the link, whatever the working directory
    // is.
    std::filesystem::create_symlink("old.wav", link);
    for (const std::string& path : {file, link}) {
        SCOPED_TRACE(path);
        TextCollector output;
        const ToolOutcome outcome =
            runTool({"--source", "5", "--receiver", "2", "--option", "1", "--wav", path}, output);
        ASSERT_EQ(outcome.status, 0) << outcome.message;
        // Read through the real file in both rounds. If the link itself had been replaced, the
        // next checks would notice it.
        EXPECT_EQ(fileContents(file).substr(0, 4), "RIFF");
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // No third name may appear, such as that of a temporary file.
        EXPECT_EQ(directory.entries(), (std::vector<std::string>{"link.wav", "old.wav"}));
    }
}

// A sound file that cannot be made is refused at once, like a bad argument: status 2, one line,
// nothing on the output, nothing left behind.
TEST(TraceTool, UnwritableSoundFileIsRefusedBeforeTheRun) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string d = directory.path();
    std::ofstream(d + "/plain") << "a file";
    std::filesystem::create_directory(d + "/folder");
    // Opening a pipe for writing normally waits for a reader, and there is none. The tool has to
    // refuse it instead of hanging.
    ASSERT_EQ(::mkfifo((d + "/pipe").c_str(), 0600), 0);
    const std::filesystem::path readOnly = d + "/read-only";
    std::filesystem::create_directory(readOnly);
    std::filesystem::permissions(readOnly, std::filesystem::perms(0555));
    // Root may write in spite of the mode, so the permission case is added only where the access
    // is really denied.
    const bool canWriteReadOnly = ::access(readOnly.c_str(), W_OK) == 0;  // as root

    struct Case {
        std::string path;
        std::string reason;
    };
    // The paths fail for different reasons: a missing directory, a directory in place of the file,
    // with and without the final slash, a plain file used as a directory, and a pipe.
    std::vector<Case> cases = {
        {d + "/missing/run.wav", "No such file or directory"},
        {d + "/folder", "Is a directory"},
        {d + "/folder/", "Is a directory"},
        {d + "/plain/run.wav", "Not a directory"},
        {d + "/pipe", "not a regular file"},
    };
    if (!canWriteReadOnly)
        cases.push_back({readOnly.string() + "/run.wav", "Permission denied"});
    // Taken after the setup, so that anything the tool adds or removes shows as a difference.
    const std::vector<std::string> before = directory.entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TextCollector output;
        const ToolOutcome outcome = runTool({"--source", "5", "--wav", c.path}, output);
        EXPECT_EQ(outcome.status, 2);
        // The path is put through the tool's own quoting because the directory's name changes from
        // run to run and the message may show it altered.
        EXPECT_EQ(outcome.message, "cannot write " + quotedForMessage(c.path) + ": " + c.reason);
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(directory.entries(), before);
        // entries() does not look into subdirectories, so the two that could have received a file
        // are checked by themselves.
        EXPECT_TRUE(std::filesystem::is_empty(d + "/folder"));
        EXPECT_TRUE(std::filesystem::is_empty(readOnly));
    }
}

// A failure once the run is under way leaves no sound file, nor its temporary file, and says so.
TEST(TraceTool, FailureDuringTheRunLeavesNoSoundFile) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string path = directory.path() + "/run.wav";
    // Added to the cause in each message, so that the user learns that the requested file does not
    // exist.
    const std::string notWritten = "; " + quotedForMessage(path) + " not written";
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
    };
    // A reader that closes the pipe is not passed over quietly here, as it is without --wav: the
    // sound file was asked for and is not made, so this too is a failure with status 1.
    const std::vector<Case> cases = {
        {"disk full", [] { throw OutputFailed{ENOSPC}; },
         "cannot write the output: No space left on device" + notWritten},
        {"reader gone", [] { throw OutputFailed{EPIPE}; },
         "cannot write the output: Broken pipe" + notWritten},
        {"out of memory", [] { throw std::bad_alloc(); }, "out of memory" + notWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingOutput output(c.fail);
        const ToolOutcome outcome = runTool({"--resumes", "3", "--wav", path}, output);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.message, c.message);
        // The cases share one directory, so this also makes sure that the next one starts with it
        // empty.
        EXPECT_EQ(directory.entries(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace sonicle2::trace
