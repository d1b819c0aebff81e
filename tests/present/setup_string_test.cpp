// The set-up string: what it reads, what it writes, and the one line it refuses a text with.
#include "present/setup_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <variant>

#include "locale_guard.h"

namespace sonicle2 {
namespace {

// Gives the message of a refusal, or a fixed phrase when the text was read. The phrase matches no
// expected message, so a text wrongly accepted fails the comparison with a readable reason instead
// of a null pointer being followed.
std::string refusalOf(const SetupReading& reading) {
    const auto* refusal = std::get_if<SetupRefusal>(&reading);
    return refusal != nullptr ? refusal->message : "(read, not refused)";
}

RunSetup setupOf(const SetupReading& reading) {
    const auto* setup = std::get_if<RunSetup>(&reading);
    // A non-fatal check, so the remaining rows of a table still run. It is also what catches a
    // refusal in the rows that expect the default set-up: the fallback returned below would
    // compare equal to those.
    EXPECT_NE(setup, nullptr) << refusalOf(reading);
    return setup != nullptr ? *setup : RunSetup{};
}

// Canonical strings: each reads to the set-up beside it and writes back to itself.
struct RoundTrip {
    const char* text;
    RunSetup setup;
};

// Designated initialisers name just the fields that differ from RunSetup's defaults: both ways,
// velocities at 0, frequency at position 20. A velocity position counts tenths, so 3 is written
// 0.3. The frequency pairs fit 40 / (60 - position) rounded to two decimals: position 28 gives 40
// / 32 = 1.25, and 39 gives 40 / 21 = 1.90. The option, both velocities and the frequency are
// written even at their defaults; supersonic, speed, sounds, graph, start and lang appear when
// they differ from theirs.
const RoundTrip kRoundTrips[] = {
    {"v=1&option=both&source=0&receiver=0&frequency=1.00", {}},
    {"v=1&option=both&source=0.3&receiver=-0.2&frequency=1.25",
     {.sourcePosition = 3, .receiverPosition = -2, .frequencyPosition = 28}},
    {"v=1&option=approaching&source=-0.6&receiver=0.6&frequency=2.00",
     {.option = MotionOption::Approaching,
      .sourcePosition = -6,
      .receiverPosition = 6,
      .frequencyPosition = 40}},
    {"v=1&option=receding&source=0.1&receiver=0&frequency=1.03",
     {.option = MotionOption::Receding, .sourcePosition = 1, .frequencyPosition = 21}},
    {"v=1&option=both&source=0.5&receiver=0&frequency=1.90&speed=1/4&sounds=emitted,received,"
     "clicks&graph=1&start=1",
     {.sourcePosition = 5,
      .frequencyPosition = 39,
      .speedDivisor = 4,
      .emittedTone = true,
      .receivedTone = true,
      .pulseClicks = true,
      .graphOpen = true,
      .startAtOnce = true}},
    {"v=1&option=both&source=0&receiver=0&frequency=1.00&speed=1/2&sounds=received",
     {.speedDivisor = 2, .receivedTone = true}},
    {"v=1&option=both&source=0&receiver=0&frequency=1.00&sounds=emitted,clicks",
     {.emittedTone = true, .pulseClicks = true}},
    {"v=1&option=both&source=0&receiver=0&frequency=1.00&lang=pl", {.language = "pl"}},
    {"v=1&option=both&source=0&receiver=0&frequency=1.00&lang=designed", {.language = "designed"}},
    // Faster than sound: the velocities reach 2, and the key comes after the frequency.
    {"v=1&option=both&source=1.5&receiver=-2&frequency=1.00&supersonic=1&graph=1",
     {.sourcePosition = 15, .receiverPosition = -20, .graphOpen = true, .supersonic = true}},
    {"v=1&option=approaching&source=0.3&receiver=0&frequency=1.00&supersonic=1",
     {.option = MotionOption::Approaching, .sourcePosition = 3, .supersonic = true}},
};

TEST(SetupString, CanonicalStringsReadToTheirSetupAndWriteBackToThemselves) {
    for (const RoundTrip& c : kRoundTrips) {
        // Names the row in every failure below, including the one raised inside setupOf, which
        // does not know the text it came from.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(setupOf(readSetup(c.text)), c.setup);
        // Exact text equality fixes the order of the keys, the number of decimals and which
        // defaults are left out. The reading check above would accept any order.
        EXPECT_EQ(writeSetup(c.setup), c.text);
    }
}

// Goes through both modes, 13 or 41 velocity positions and 21 frequency positions, 1134 set-ups in
// all. No text is spelled out here; two neighbouring positions written alike would show up,
// because one string cannot read back to both. With one decimal, for example, positions 20 and 21
// would both become 1.0.
TEST(SetupString, EverySliderPositionRoundTrips) {
    for (const bool supersonic : {false, true}) {
        // The end of the velocity sliders in tenths: 0.6 normally, 2 with supersonic on. A
        // position beyond it would be refused on reading.
        const int top = supersonic ? 20 : 6;
        for (int p = -top; p <= top; ++p) {
            for (int f = 20; f <= 40; ++f) {
                // The receiver gets the opposite sign, so each velocity key meets its whole range,
                // negative and positive, without a further loop.
                const RunSetup setup{.sourcePosition = p,
                                     .receiverPosition = -p,
                                     .frequencyPosition = f,
                                     .supersonic = supersonic};
                const std::string text = writeSetup(setup);
                EXPECT_EQ(setupOf(readSetup(text)), setup) << text;
            }
        }
    }
}

// Texts that are not canonical but mean a set-up: keys in another order or left out, numbers
// written otherwise, percent-encoded bytes, a whole address.
struct Reading {
    const char* text;
    RunSetup setup;
};

// A key left out keeps its default, so the empty text is the default set-up. Keys and values are
// both decoded: %73 is 's', %2E is '.' and %72 is 'r', which makes the encoded row source=0.4 and
// option=receding. An encoded comma still separates sounds. Numbers are compared by value, so
// 0.30, -.2 and 2 are accepted for 0.3, -0.2 and 2.00.
const Reading kReadings[] = {
    {"", {}},
    {"frequency=1.25&source=0.3", {.sourcePosition = 3, .frequencyPosition = 28}},
    {"receiver=-.2&source=0.30&frequency=2",
     {.sourcePosition = 3, .receiverPosition = -2, .frequencyPosition = 40}},
    {"source=-0", {}},
    {"sounds=clicks,emitted", {.emittedTone = true, .pulseClicks = true}},
    {"graph=0&start=0&speed=1", {}},
    {"%73ource=0%2E4&option=%72eceding", {.option = MotionOption::Receding, .sourcePosition = 4}},
    {"sounds=emitted%2Creceived", {.emittedTone = true, .receivedTone = true}},
    // The mode's key is read before the velocities wherever it stands.
    {"source=1.0&receiver=-0.7&supersonic=1",
     {.sourcePosition = 10, .receiverPosition = -7, .supersonic = true}},
    {"supersonic=0&source=0.6", {.sourcePosition = 6}},
};

// These go through readSetupOrLink, which ignores blanks around the text and reads what follows
// the '#'. An address with no '#', or with nothing after it, means the default set-up, while a
// bare set-up string with no address is read as it stands.
const Reading kLinks[] = {
    {"file:///home/teacher/sonicle2.html#v=1&option=receding&source=0.2",
     {.option = MotionOption::Receding, .sourcePosition = 2}},
    {"  https://example.org/doppler/#source=0.1&receiver=0.1\n",
     {.sourcePosition = 1, .receiverPosition = 1}},
    {"https://example.org/doppler/", {}},
    {"https://example.org/doppler/#", {}},
    {"\tv=1&frequency=1.33 ", {.frequencyPosition = 30}},
};

TEST(SetupString, OtherWaysOfWritingASetupReadToIt) {
    for (const Reading& c : kReadings) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(setupOf(readSetup(c.text)), c.setup);
    }
    for (const Reading& c : kLinks) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(setupOf(readSetupOrLink(c.text)), c.setup);
    }
}

TEST(SetupString, ALinkIsTheAddressWithItsSetupAfterTheHash) {
    const RunSetup setup{.sourcePosition = -1, .graphOpen = true};
    const std::string expected =
        "file:///tmp/sonicle2.html#v=1&option=both&source=-0.1&receiver=0&frequency=1.00&graph=1";
    EXPECT_EQ(setupLink("file:///tmp/sonicle2.html", setup), expected);
    // An address that already carries a set-up has it replaced, not added to, so making a link
    // from a page opened by a link leaves one '#' and one set-up.
    EXPECT_EQ(setupLink("file:///tmp/sonicle2.html#v=1&source=0.6", setup), expected);
    EXPECT_EQ(setupOf(readSetupOrLink(expected)), setup);
}

struct RefusalCase {
    // A std::string, unlike the other tables' texts, because some rows are put together at run
    // time from repeated characters.
    std::string text;
    const char* message;
};

// The nearest value is offered when the text is a plain decimal number: 3 is brought to the end,
// 0.6, and 0.55 goes up to 0.6, while "0,3", "1e-1" and "+0.1" get no suggestion. Items are split
// at '&' before decoding, so %26 cannot start a new item, yet repeated keys are compared after
// decoding, so %73ource counts as a second source. The last row has 11 + 1000 = 1011 characters
// and is refused for its length, not for its item without '='.
const RefusalCase kRefusals[] = {
    {"source=0.33", "source takes -0.6 to 0.6 in steps of 0.1, not \"0.33\" (the nearest is 0.3)"},
    {"receiver=-0.7",
     "receiver takes -0.6 to 0.6 in steps of 0.1, not \"-0.7\" (the nearest is -0.6)"},
    {"receiver=3", "receiver takes -0.6 to 0.6 in steps of 0.1, not \"3\" (the nearest is 0.6)"},
    {"source=0,3", "source takes -0.6 to 0.6 in steps of 0.1, not \"0,3\""},
    {"source=", "source takes -0.6 to 0.6 in steps of 0.1, not \"\""},
    {"source=1e-1", "source takes -0.6 to 0.6 in steps of 0.1, not \"1e-1\""},
    {"source=+0.1", "source takes -0.6 to 0.6 in steps of 0.1, not \"+0.1\""},
    {"source=0.1.1", "source takes -0.6 to 0.6 in steps of 0.1, not \"0.1.1\""},
    {"frequency=1.26",
     "frequency takes 1.00, 1.03, 1.05, 1.08, 1.11, 1.14, 1.18, 1.21, 1.25, 1.29, 1.33, 1.38, "
     "1.43, 1.48, 1.54, 1.60, 1.67, 1.74, 1.82, 1.90 or 2.00, not \"1.26\" (the nearest is "
     "1.25)"},
    {"frequency=5",
     "frequency takes 1.00, 1.03, 1.05, 1.08, 1.11, 1.14, 1.18, 1.21, 1.25, 1.29, 1.33, 1.38, "
     "1.43, 1.48, 1.54, 1.60, 1.67, 1.74, 1.82, 1.90 or 2.00, not \"5\" (the nearest is 2.00)"},
    {"frequency=1,25",
     "frequency takes 1.00, 1.03, 1.05, 1.08, 1.11, 1.14, 1.18, 1.21, 1.25, 1.29, 1.33, 1.38, "
     "1.43, 1.48, 1.54, 1.60, 1.67, 1.74, 1.82, 1.90 or 2.00, not \"1,25\""},
    {"option=Both", "option takes approaching, receding or both, not \"Both\""},
    {"speed=2", "speed takes 1, 1/2 or 1/4, not \"2\""},
    {"graph=yes", "graph takes 0 or 1, not \"yes\""},
    {"start=true", "start takes 0 or 1, not \"true\""},
    {"sounds=emitted,emitted",
     "sounds takes emitted, received and clicks, separated by commas, each once, not "
     "\"emitted,emitted\""},
    {"sounds=",
     "sounds takes emitted, received and clicks, separated by commas, each once, not "
     "\"\""},
    {"v=2", "v takes 1, not \"2\""},
    {"lang=PL", "lang takes designed, en, pl, de, es or fr, not \"PL\""},
    {"lang=", "lang takes designed, en, pl, de, es or fr, not \"\""},
    // The version is named first, whatever else a later program's set-up holds.
    {"colour=red&v=2", "v takes 1, not \"2\""},
    {"colour=red",
     "unknown key \"colour\": the keys are v, option, source, receiver, frequency, supersonic, "
     "speed, sounds, graph, start, lang"},
    {"Source=0.1",
     "unknown key \"Source\": the keys are v, option, source, receiver, frequency, supersonic, "
     "speed, sounds, graph, start, lang"},
    {"source=0.1&source=0.1", "source is given more than once"},
    // Beyond 0.6 only with supersonic=1; with it, up to 2.
    {"supersonic=0&receiver=-1.5",
     "receiver takes -0.6 to 0.6 in steps of 0.1, not \"-1.5\" (the nearest is -0.6)"},
    {"source=2.1&supersonic=1",
     "source takes -2 to 2 in steps of 0.1, not \"2.1\" (the nearest is 2)"},
    {"supersonic=1&receiver=0.55",
     "receiver takes -2 to 2 in steps of 0.1, not \"0.55\" (the nearest is 0.6)"},
    {"supersonic=yes", "supersonic takes 0 or 1, not \"yes\""},
    {"supersonic=1&supersonic=1", "supersonic is given more than once"},
    {"source=0.1&%73ource=0.2", "source is given more than once"},
    {"source", "\"source\" is not key=value"},
    {"source=0.1&&receiver=0", "an empty item between two '&' or at an end"},
    {"source=0.1&", "an empty item between two '&' or at an end"},
    {"source=0%2", "the '%' in \"0%2\" is not followed by two hexadecimal digits"},
    {"source=%zz", "the '%' in \"%zz\" is not followed by two hexadecimal digits"},
    // An encoded '&' stays in its value; bytes a terminal would act on are shown, not sent.
    {"source=0.1%26receiver=0.2",
     "source takes -0.6 to 0.6 in steps of 0.1, not \"0.1&receiver=0.2\""},
    {"option=%1B[31m%22%0A",
     "option takes approaching, receding or both, not \"\\x1B[31m\\x22\\x0A\""},
    {"option=" + std::string(60, 'x'),
     "option takes approaching, receding or both, not "
     "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
    {"source=0.1&" + std::string(1000, 'x'),
     "a set-up is at most 1000 characters long, this one 1011"},
};

TEST(SetupString, EveryRefusalIsOneLineNamingTheKeyAndWhatItTakes) {
    for (const RefusalCase& c : kRefusals) {
        // Cut to 80 characters so that the row of 1011 does not flood the output.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(refusalOf(readSetup(c.text)), c.message);
    }
    // The message speaks of the set-up's key and value alone; the address in front does not appear
    // in it.
    EXPECT_EQ(refusalOf(readSetupOrLink("https://x/#source=0.7")),
              "source takes -0.6 to 0.6 in steps of 0.1, not \"0.7\" (the nearest is 0.6)");
    // The whole text with its address has its own limit, apart from the 1000 characters of a
    // set-up; this is the shortest text beyond it.
    EXPECT_EQ(refusalOf(readSetupOrLink(std::string(10'001, '#'))),
              "a set-up or its link is at most 10000 characters long, this one 10001");
}

using testing::LocaleGuard;

// A facet made here gives the decimal comma without relying on any language being installed on the
// machine that runs the tests.
struct CommaDecimal final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(SetupString, TheSameTextsUnderACommaDecimalLocale) {
    LocaleGuard guard;
    // The new locale takes ownership of the facet and deletes it with its last copy, so it must
    // not be deleted here.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A stream takes the global locale when it is constructed, so the probe has to come after the
    // change. If the comma were not in force, the checks below would pass without testing
    // anything, hence the fatal assertion.
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // the locale is in force
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(setupOf(readSetup(c.text)), c.setup);
        EXPECT_EQ(writeSetup(c.setup), c.text);
    }
    // The comma stays refused even where it is the locale's own decimal sign, so a set-up string
    // means the same on every machine.
    EXPECT_EQ(refusalOf(readSetup("source=0,3")),
              "source takes -0.6 to 0.6 in steps of 0.1, not \"0,3\"");
}

}  // namespace
}  // namespace sonicle2
