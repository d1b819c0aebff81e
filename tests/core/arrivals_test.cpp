/*
 * Plays whole runs without a window and compares each pulse arrival, as a tick and a chart row
 * offset, with lists worked out beforehand. Small helpers build those lists from regular steps or
 * from paired numbers. Every run starts through the harness and is ticked until Timer1 goes off,
 * so Start must have been accepted first. One test covers four settings that end at the track or
 * at the chart; the other follows a full chart into a resumed run.
 */
#include <gtest/gtest.h>

#include "fakes.h"

namespace sonicle2 {
namespace {

using testing::Harness;
using Arrival = Harness::Arrival;

// Both end ticks are included, and step must be positive. every(389, 40, 749, 0, 16) gives ten
// arrivals, from {389, 0} to {749, 144}.
std::vector<Arrival> every(int firstTick, int step, int lastTick, int firstOffset, int offsetStep) {
    std::vector<Arrival> out;
    for (int t = firstTick, o = firstOffset; t <= lastTick; t += step, o += offsetStep)
        out.push_back({t, o});
    return out;
}

std::vector<Arrival> join(std::vector<Arrival> a, const std::vector<Arrival>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stops at the shorter list, so a number left out of either one shortens the expected result and
// the comparison fails.
std::vector<Arrival> zip(const std::vector<int>& ticks, const std::vector<int>& offsets) {
    std::vector<Arrival> out;
    for (size_t i = 0; i < ticks.size() && i < offsets.size(); ++i)
        out.push_back({ticks[i], offsets[i]});
    return out;
}

struct Example {
    const char* name;
    int source, receiver, option;
    int sourceStartX, receiverStartX, chartScale;
    std::vector<Arrival> arrivals;
    // May lie after the last arrival: in B the last pulse arrives at tick 1170, but the run goes
    // on to 1182.
    int lastTick;
    int receivedCount;
    bool endedByChart;
};

TEST(Arrivals, WorkedExamples) {
    const Example examples[] = {
        {"A: both at rest", 0, 0, 2, 105, 495, 4,
         // at tick 789 the drift of simTime leaves the gap just above 1: 790, not 789
         join(every(389, 40, 749, 0, 16), every(790, 40, 1630, 160, 16)), 1630, 32, true},
        {"B: source 5 approaching", 5, 0, 0, 5, 595, 6,
         join(every(589, 20, 749, 0, 12), every(770, 20, 1170, 109, 12)), 1182, 30, false},
        {"C: source -5 receding", -5, 0, 1, 595, 595, 6,
         zip({0, 60, 120, 180, 239, 299, 359, 419, 479, 539, 599, 659, 719, 780, 840},
             {0, 36, 72, 108, 143, 179, 215, 251, 287, 323, 359, 395, 431, 468, 504}),
         840, 15, true},
        {"D: 5 and -3 passing", 5, -3, 2, 5, 477, 6,
         zip({362, 378, 393, 409, 424, 439, 455, 470, 485, 501,  516,
              532, 547, 562, 578, 610, 696, 783, 868, 954, 1040, 1125},
             {0,   10,  19,  28,  37,  46,  56,  65,  74,  83,  92,
              102, 111, 120, 130, 149, 200, 253, 304, 355, 407, 458}),
         1182, 22, false},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        Harness h;
        // A refused start would leave the timer off and the run empty, so nothing below would be
        // worth checking.
        ASSERT_EQ(h.start(e.source, e.receiver, 20, e.option), StartOutcome::Started);
        EXPECT_EQ(h.sim.state().sourceStartX, e.sourceStartX);
        EXPECT_EQ(h.sim.state().receiverStartX, e.receiverStartX);
        EXPECT_EQ(h.sim.state().chartScale, e.chartScale);
        // runToEnd writes this only when it ticks, so -1 remains if no frame was played.
        int last = -1;
        EXPECT_EQ(h.runToEnd(last), e.arrivals);
        EXPECT_EQ(last, e.lastTick);
        EXPECT_EQ(h.sim.state().receivedCount, e.receivedCount);

        // Every arrival drew its aqua marker at row offset + 2, the last one too (outside the
        // chart when it ended the run).
        std::vector<std::string> markers;
        // rfind from position 0 matches only at the start of the call, which keeps the moves and
        // drops pens, colours and lines.
        for (const std::string& c : h.display.received.calls)
            if (c.rfind("move", 0) == 0)
                markers.push_back(c);
        ASSERT_EQ(markers.size(), e.arrivals.size());
        // In A the last offset is 496, so the marker starts at "move 10 498".
        EXPECT_EQ(markers.back(), "move 10 " + std::to_string(e.arrivals.back().offset + 2));
        EXPECT_EQ(e.arrivals.back().offset > 480, e.endedByChart);
    }
}

TEST(Arrivals, AnOffsetOfExactly480StillFitsAndTheNextArrivalEndsTheRunAgainAfterResume) {
    Harness h;
    ASSERT_EQ(h.start(0, 0, 20, 2), StartOutcome::Started);
    std::vector<TickReport> reports;
    // One report per tick from 0, so the index is the tick and 1631 reports end at tick 1630.
    while (h.sim.panel().Timer1)
        reports.push_back(h.sim.Timer1Timer());
    ASSERT_EQ(reports.size(), 1631u);
    EXPECT_EQ(reports[1590].arrivalOffset, 480);
    EXPECT_FALSE(reports[1590].stoppedByChart);
    EXPECT_TRUE(reports[1630].stoppedByChart);

    // Resumed after a full chart: the animation goes on until the next arrival.
    h.sim.Kontynuacja1Click();
    int ticks = 0;
    TickReport r;
    while (h.sim.panel().Timer1)
        r = h.sim.Timer1Timer(), ++ticks;
    // Pulses arrive 40 ticks apart here, so the one after tick 1630 comes exactly 40 ticks into
    // the resumed run.
    EXPECT_EQ(ticks, 40);
    EXPECT_TRUE(r.stoppedByChart);
    // Pulses are numbered from 0, so pulse 32 is the 33rd received.
    EXPECT_EQ(r.arrivalPulse, 32);
    EXPECT_EQ(h.sim.state().receivedCount, 33);
}

}  // namespace
}  // namespace sonicle2
