// A run's events: a refused or declined run, a run with its resumes, the frames before their
// ticks' events, the visible wavefronts, and the one-line sweep form.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/wavefronts.h"
#include "trace/text_output.h"
#include "trace/trace_run.h"
#include "trace_test_support.h"

namespace sonicle2::trace {
namespace {

using test_support::events;
using test_support::startsWith;
using test_support::TextCollector;

// Runs the one-line form into memory and returns its text exactly as written, so the comparisons
// also notice a stray space or line end.
std::string sweepLine(const RunSettings& settings, int resumes) {
    TextCollector out;
    traceSweepLine(settings, resumes, out);
    return out.text;
}

TEST(TraceRun, EventsOfARun) {
    // The fields are source, receiver, frequency, option and the answer to the question. Equal
    // velocities with option 2 cannot start, so the refusal is the run's single event and no start
    // event comes before it.
    RunSettings refused{3, 3, 20, 2, true};
    EXPECT_EQ(events(refused, 0),
              std::vector<std::string>{
                  R"({"event":"refused","message":"V source = V receiver and Option = approaching )"
                  R"(and recedind. Change velocity or option."})"});

    // The signs of 5 and -2 differ, so option 0 leads to a question. The last field answers no,
    // and the list ends with the question itself.
    RunSettings declined{5, -2, 20, 0, false};
    EXPECT_EQ(events(declined, 0),
              std::vector<std::string>{
                  R"({"event":"question","message":"V source and V receiver with opposite signs. )"
                  R"(The only option: approaching and receding. Continue ?","answer":"no"})"});

    // Example C with one resume: the arrival after the full chart ends the run again.
    const std::vector<std::string> c = events({-5, 0, 21, 1, true}, 1);
    EXPECT_EQ(c.front(), R"({"event":"start","option":1,"sourceStartX":595,"receiverStartX":595,)"
                         R"("chartScale":6,"pulsePeriod":3.9000000000000004})");
    // Both dots start at 595, so pulse 0 has no distance to travel and arrives at tick 0.
    EXPECT_EQ(c[1], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    int ends = 0, resumes = 0;
    for (const std::string& e : c) {
        // The comparison gives a bool, which adds 1 for a match and 0 otherwise. The prefix stops
        // before the tick, so an end counts wherever it falls.
        ends += startsWith(e, R"({"event":"end")");
        resumes += e == R"({"event":"resume"})";
    }
    // One resume gives two stretches of the run, and each must close with its own end event.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(resumes, 1);
}

TEST(TraceRun, FramesComeBeforeTheirTicksEvents) {
    const std::vector<std::string> e = events({-5, 0, 20, 1, true}, 0, {true});
    // Index 0 holds the start event, so the first frame is at 1. Pulse 0 is already listed, with
    // centre 595 and radius 0, although emittedCount is still 0.
    EXPECT_EQ(e[1], R"({"event":"frame","tick":0,"simTime":0,"sourceX":595,"receiverX":595,)"
                    R"("emittedCount":0,"markerRow":2,"wavefronts":[[595,0]]})");
    EXPECT_EQ(e[2], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    EXPECT_EQ(e[3].substr(0, 50), R"({"event":"frame","tick":1,"simTime":0.1,"sourceX":)");
    // The 27 characters run up to the quote that opens the next key, so the tick must be exactly
    // 840 while the fields after it stay open.
    EXPECT_EQ(e.back().substr(0, 27), R"({"event":"end","tick":840,")");
    EXPECT_EQ(e[e.size() - 2], R"({"event":"stopRun","tick":840,"by":"chart"})");
}

// The rows of a frame's wavefronts array.
std::vector<std::vector<std::int64_t>> wavefrontRows(const std::string& frame) {
    // The key takes in the opening bracket, so parsing begins at the first row, or at the closing
    // bracket of an empty list, which yields no rows. Pass only frame events, as the key has to be
    // found.
    const std::string_view key = R"("wavefronts":[)";
    std::vector<std::vector<std::int64_t>> rows;
    const char* p = frame.data() + frame.find(key) + key.size();
    const char* end = frame.data() + frame.size();
    while (p < end && *p == '[') {
        std::vector<std::int64_t> row;
        do {
            std::int64_t number = 0;
            // Skipping one character passes the '[' or ',' before a number. For [595,0] the first
            // turn reads 595 and stops at the comma, the second reads 0 and stops at ']'.
            p = std::from_chars(p + 1, end, number).ptr;
            row.push_back(number);
        } while (p < end && *p == ',');
        rows.push_back(row);
        p += 2;  // "]," or "]]"
    }
    return rows;
}

// With --wavefronts visible a frame lists exactly the wavefronts of the full list that can touch
// the scene, each with its pulse number, pulse 0 first.
TEST(TraceRun, VisibleWavefrontsAreThoseOfTheFullListThatTouchTheScene) {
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
        const std::vector<std::string> all = events(c.settings, c.resumes, {true});
        const std::vector<std::string> visible =
            events(c.settings, c.resumes, {true, WavefrontList::Visible});
        ASSERT_EQ(all.size(), visible.size());
        // Counts frames whose visible list is shorter. Without it a case where nothing is ever
        // left out would pass and prove nothing.
        std::size_t framesLeavingOut = 0;
        for (std::size_t e = 0; e < all.size(); ++e) {
            if (!startsWith(all[e], R"({"event":"frame")")) {
                EXPECT_EQ(visible[e], all[e]);
                continue;
            }
            const auto listStart = all[e].find(R"("wavefronts")");
            ASSERT_EQ(visible[e].substr(0, listStart), all[e].substr(0, listStart));
            std::vector<std::vector<std::int64_t>> expected;
            const auto rows = wavefrontRows(all[e]);
            for (std::size_t pulse = 0; pulse < rows.size(); ++pulse) {
                ASSERT_EQ(rows[pulse].size(), 2u);
                const Wavefront w{static_cast<std::int32_t>(rows[pulse][0]),
                                  static_cast<std::int32_t>(rows[pulse][1])};
                // The full list gives [centre, radius] and the pulse number is the row's index.
                // The visible list has gaps, so its rows carry the number in front: [pulse,
                // centre, radius].
                if (touchesScene(w))
                    expected.push_back({static_cast<std::int64_t>(pulse), w.centerX, w.radius});
            }
            ASSERT_EQ(wavefrontRows(visible[e]), expected) << visible[e];
            framesLeavingOut += expected.size() < rows.size();
        }
        EXPECT_GT(framesLeavingOut, 0u);
    }
}

TEST(TraceRun, SweepLine) {
    // The two resumes change nothing here: a refused run has no end to resume from.
    EXPECT_EQ(sweepLine({3, 3, 20, 2, true}, 2),
              R"({"source":3,"receiver":3,"frequency":20,"option":2,"events":[{"event":"refused",)"
              R"("message":"V source = V receiver and Option = approaching and recedind. Change )"
              R"(velocity or option."}]})");
    const std::string line = sweepLine({-5, 0, 21, 1, true}, 1);
    EXPECT_TRUE(startsWith(line, R"({"source":-5,"receiver":0,"frequency":21,"option":1,"events":)"
                                 R"([{"event":"start","option":1,)"))
        << line.substr(0, 120);
    EXPECT_NE(line.find(R"(},{"event":"resume"},{"event":"arrival")"), std::string::npos);
    // The three characters close the last event, the events array and the line's object. No line
    // end follows them.
    EXPECT_EQ(line.substr(line.size() - 3), "}]}");
}

}  // namespace
}  // namespace sonicle2::trace
