#include "present/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace sonicle2 {
namespace {

// Numbers go through the front end's formatter with the decimals the reading asks for: two for
// times, three for frequencies.
std::string markedFixed(double value, int decimals) {
    return "<" + std::to_string(value).substr(0, 4) + "/" + std::to_string(decimals) + ">";
}

TEST(ChartReading, SaysOnlyWhatTheRecordHolds) {
    PulseRecord emitted{};
    emitted.kind = PulseRecord::Kind::Emitted;
    emitted.pulse = 0;
    emitted.time = 0;
    EXPECT_EQ(chartReading(emitted, markedFixed),
              "Pulse 0, emitted at <0.00/2> time units after Start");

    PulseRecord received{};
    received.kind = PulseRecord::Kind::Received;
    received.pulse = 7;
    received.time = 123.5;
    received.sincePrevious = 40.25;
    received.measuredInF0 = 1.125;
    received.formulaInF0 = 1.25;
    received.spansPassing = true;
    EXPECT_EQ(chartReading(received, markedFixed),
              "Pulse 7, received at <123./2> time units after Start\n"
              "<40.2/2> time units after the one before\n"
              "measured <1.12/3> f0\n"
              "formula <1.25/3> f0\n"
              "the interval spans the passing: it belongs to neither side");
}

TEST(Texts, FilledPutsEachValueInItsPlace) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // A translation may put the values in any order, and use one twice.
    const Case cases[] = {
        {"{b} before {a}, {c}%", "B before A, C%"},
        {"{a}{a}", "AA"},
        {"{d} stays, {a} does not", "{d} stays, A does not"},
        {"{ {a}} {", "{ A} {"},
        {"no braces", "no braces"},
        {"{a", "{a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filled(c.pattern, {{"a", "A"}, {"b", "B"}, {"c", "C"}}), c.expected) << c.pattern;
}

}  // namespace
}  // namespace sonicle2
