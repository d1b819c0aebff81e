// --measure: the emission events and measurement fields it adds, nothing else changed, and their
// values against the formula.
#include <gtest/gtest.h>

#include "numeric/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "trace/trace_run.h"
#include "trace_test_support.h"

namespace sonicle2::trace {
namespace {

using test_support::EventList;
using test_support::events;
using test_support::startsWith;

// A number field of a JSON event, if it has it.
std::optional<double> number(const std::string& event, std::string_view key) {
    // The quotes and colon belong to the search text, so only a whole key matches: looking for
    // "time" finds neither a longer key that ends in those letters nor one that begins with them.
    const std::string quotedKey = "\"" + std::string(key) + "\":";
    const std::size_t at = event.find(quotedKey);
    // A missing key gives nullopt rather than zero, which lets the tests assert that a field is
    // absent, as sincePrevious must be on the first pulse.
    if (at == std::string::npos)
        return std::nullopt;
    double value = 0;
    const char* first = event.data() + at + quotedKey.size();
    // The number has to run right up to a comma or the closing brace. Anything left over after it,
    // or a null end, counts as no number.
    const char* end = readDouble(first, event.data() + event.size(), value);
    if (end == nullptr || (*end != ',' && *end != '}'))
        return std::nullopt;
    return value;
}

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
    // Each row gives source, receiver, frequency and option first, then the number of resumes and
    // whether frames are listed. Velocities are in tenths of the speed of sound.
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
        // Each event is taken by value because the added fields are cut out of it below.
        for (std::string e : measuredEvents(c.settings, c.resumes, {c.frames})) {
            if (startsWith(e, R"({"event":"emission",)")) {
                ++emissions;
                continue;
            }
            // The cut relies on the added fields standing last in the event. It drops everything
            // from time onwards and puts the closing brace back. If time were missing, find would
            // give npos, the whole event would stay and gain a second brace, and the comparison
            // would fail.
            if (startsWith(e, R"({"event":"arrival",)"))
                e = e.substr(0, e.find(R"(,"time":)")) + "}";
            if (startsWith(e, R"({"event":"start",)"))
                e = e.substr(0, e.find(R"(,"emittedF0":)")) + "}";
            stripped.push_back(e);
        }
        // Comparing whole vectors checks the order and number of events as well as their text.
        EXPECT_EQ(stripped, plain);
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
    const double emitted = 4.0 / 3.0;
    // This is 4/3 * 12/6 = 8/3, about 2.667; receding is 4/3 * 8/14, about 0.762. They lie far
    // enough apart for a tolerance of 1e-12 to tell them apart.
    const double approaching = emitted * 12.0 / 6.0;
    const double receding = emitted * 8.0 / 14.0;
    EXPECT_DOUBLE_EQ(number(e.front(), "emittedF0").value_or(0), emitted);

    std::int64_t pulsesEmitted = 0;
    std::optional<double> previousArrival;
    std::int64_t passedAt = -1;  // the first pulse received after they passed
    std::int64_t pulsesReceived = 0;
    for (const std::string& event : e) {
        SCOPED_TRACE(event);
        // The fallback of -1 makes a missing tick fail the emission checks, since no emission is
        // expected before time 0.
        const double tick = number(event, "tick").value_or(-1);
        if (startsWith(event, R"({"event":"emission",)")) {
            const double n = static_cast<double>(pulsesEmitted);
            EXPECT_EQ(number(event, "pulse"), n);
            const double time = number(event, "time").value_or(-1);
            EXPECT_NEAR(time, 3 * n, 1e-9);
            // The first frame at or after the emission marks it.
            EXPECT_GE(tick * 0.1, time - 1e-9);
            EXPECT_LT(tick * 0.1, time + 0.1 + 1e-9);
            // Pulses 0, 1 and 2 belong on rows 2, 20 and 38.
            EXPECT_EQ(number(event, "chartRow"), 6 * 3 * n + 2);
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
            // Set once, at the first arrival with the receding value. From then on every arrival
            // must be receding, so a return to the approaching value fails.
            if (passedAt < 0 && std::fabs(formula - receding) < 1e-12)
                passedAt = pulsesReceived;
            EXPECT_NEAR(formula, passedAt < 0 ? approaching : receding, 1e-12);
            if (!previousArrival) {
                EXPECT_EQ(number(event, "sincePrevious"), std::nullopt);
                EXPECT_EQ(number(event, "measuredF0"), std::nullopt);
            } else {
                const double since = number(event, "sincePrevious").value_or(0);
                EXPECT_NEAR(since, time - *previousArrival, 1e-9);
                // With emitted * 3 = 4, a gap of 1.5 measures 8/3, the approaching value, and a
                // gap of 5.25 measures about 0.762, the receding one. The tolerance scales with
                // the expected value.
                EXPECT_NEAR(number(event, "measuredF0").value_or(0), emitted * 3 / since,
                            1e-12 * emitted * 3 / since);
            }
            previousArrival = time;
            ++pulsesReceived;
        }
    }
    // At least two pulses must arrive before the change and at least one more after the first
    // receding one, so both branches are really exercised. A passedAt still at -1 fails here.
    EXPECT_GT(passedAt, 1);
    EXPECT_LT(passedAt, pulsesReceived - 1);
}

}  // namespace
}  // namespace sonicle2::trace
