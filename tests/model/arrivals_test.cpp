/*
 * Pins down when each pulse reaches the receiver, where its mark falls on the received chart and
 * what ends a run. Expected arrivals are written as (tick, offset) pairs, built by small helpers
 * and numbered in order, then compared with what runToEnd records from a real Simulation. One test
 * steps the simulation by hand to look at single ticks around the chart's limit and then resumes
 * it. The last two check the chart functions alone, at their edges.
 */
#include "model/arrivals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "model/pulse_charts.h"
#include "model/simulation.h"
#include "numeric/arithmetic.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::runToEnd;
using testing::startWith;
using testing::TimedArrival;

// (tick, offset) of each arrival of a run, in order.
using TickAndOffset = std::pair<int, int>;

// lastTick is included when a step lands on it: every(389, 40, 749, 0, 16) gives (389, 0), (429,
// 16) and so on to (749, 144), ten pairs.
std::vector<TickAndOffset> every(int firstTick, int step, int lastTick, int firstOffset,
                                 int offsetStep) {
    std::vector<TickAndOffset> out;
    for (int t = firstTick, o = firstOffset; t <= lastTick; t += step, o += offsetStep)
        out.push_back({t, o});
    return out;
}

// Takes a by value, so the pairs of b are appended to a copy and the caller's list stays as it
// was.
std::vector<TickAndOffset> join(std::vector<TickAndOffset> a, const std::vector<TickAndOffset>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<TickAndOffset> zip(const std::vector<int>& ticks, const std::vector<int>& offsets) {
    // Unequal lists are reported as a failure here, while the loop stops at the shorter one and so
    // never reads past an end.
    EXPECT_EQ(ticks.size(), offsets.size());
    std::vector<TickAndOffset> out;
    for (size_t i = 0; i < ticks.size() && i < offsets.size(); ++i)
        out.push_back({ticks[i], offsets[i]});
    return out;
}

// The arrivals with their pulses: the receiver counts pulse 0, 1, 2, ... in turn.
std::vector<TimedArrival> numbered(const std::vector<TickAndOffset>& arrivals) {
    std::vector<TimedArrival> out;
    for (size_t i = 0; i < arrivals.size(); ++i)
        out.push_back({arrivals[i].first, static_cast<int>(i), arrivals[i].second});
    return out;
}

// One run with its settings, the start values it must produce and its outcome. lastTick can be
// later than the last arrival: with source 5 the last pulse arrives at tick 1170 but the run ends
// at 1182.
struct WorkedRun {
    const char* name;
    int source, receiver;
    MotionOption option;
    int sourceStartX, receiverStartX, chartScale;
    std::vector<TickAndOffset> arrivals;
    int lastTick;
    int receivedCount;
    RunEnd end;
};

TEST(Arrivals, FourWorkedRuns) {
    // An offset is the time since the first arrival, times chartScale, rounded. For source -5,
    // tick 239 gives 23.9 * 6 = 143.4, so 143. Frequency 20 means a period of 4.0, which is 40
    // ticks between arrivals at rest, 20 from a source approaching at 5 and 60 from one receding
    // at 5, as the wave travels at 10.
    const WorkedRun runs[] = {
        {"both at rest", 0, 0, MotionOption::ApproachingAndReceding, 105, 495, 4,
         // at tick 789 the drift of simTime leaves the gap just above 1: 790, not 789
         join(every(389, 40, 749, 0, 16), every(790, 40, 1630, 160, 16)), 1630, 32,
         RunEnd{false, false, true}},
        {"source 5 approaching", 5, 0, MotionOption::Approaching, 5, 595, 6,
         join(every(589, 20, 749, 0, 12), every(770, 20, 1170, 109, 12)), 1182, 30,
         RunEnd{true, false, false}},
        {"source -5 receding", -5, 0, MotionOption::Receding, 595, 595, 6,
         zip({0, 60, 120, 180, 239, 299, 359, 419, 479, 539, 599, 659, 719, 780, 840},
             {0, 36, 72, 108, 143, 179, 215, 251, 287, 323, 359, 395, 431, 468, 504}),
         840, 15, RunEnd{false, false, true}},
        {"5 and -3 passing", 5, -3, MotionOption::ApproachingAndReceding, 5, 477, 6,
         zip({362, 378, 393, 409, 424, 439, 455, 470, 485, 501,  516,
              532, 547, 562, 578, 610, 696, 783, 868, 954, 1040, 1125},
             {0,   10,  19,  28,  37,  46,  56,  65,  74,  83,  92,
              102, 111, 120, 130, 149, 200, 253, 304, 355, 407, 458}),
         1182, 22, RunEnd{true, false, false}},
    };
    for (const WorkedRun& e : runs) {
        SCOPED_TRACE(e.name);
        Simulation sim;
        ASSERT_TRUE(startWith(sim, e.source, e.receiver, 20, e.option).started);
        EXPECT_EQ(sim.state().sourceStartX, e.sourceStartX);
        EXPECT_EQ(sim.state().receiverStartX, e.receiverStartX);
        EXPECT_EQ(sim.state().chartScale, e.chartScale);
        const testing::RunRecord run = runToEnd(sim);
        EXPECT_EQ(run.arrivals, numbered(e.arrivals));
        EXPECT_EQ(run.lastTick, e.lastTick);
        EXPECT_EQ(run.last.end, e.end);
        EXPECT_EQ(sim.controlState(), ControlState::Ended);
        // Every arrival is counted, the last one too when its mark no longer fits the chart.
        EXPECT_EQ(sim.state().receivedCount, e.receivedCount);
        ASSERT_FALSE(run.arrivals.empty());
        // Ties the flag to the offset in both directions: 496 and 504 end their runs by a full
        // chart, while 1170's offset of 349 and 1125's of 458 do not.
        EXPECT_EQ(run.arrivals.back().offset > 480, e.end.receivedChartFull);
    }
}

TEST(Arrivals, AnOffsetOfExactly480StillFitsAndTheNextArrivalEndsTheRunAgainAfterResume) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 0, 0, 20, MotionOption::ApproachingAndReceding).started);
    std::vector<TickResult> results;
    // The index in results is the tick number, since the first tick is 0. The limit of 2000 keeps
    // a run that fails to end from looping forever.
    while (isTicking(sim.controlState()) && results.size() < 2000)
        results.push_back(sim.tick(SceneOutput::Skip));
    ASSERT_EQ(results.size(), 1631u);
    ASSERT_EQ(results[1590].arrivals.size(), 1u);
    EXPECT_EQ(results[1590].arrivals.front().offset, 480);
    EXPECT_FALSE(results[1590].end.receivedChartFull);
    ASSERT_EQ(results[1630].arrivals.size(), 1u);
    EXPECT_EQ(results[1630].arrivals.front().offset, 496);
    EXPECT_TRUE(results[1630].end.receivedChartFull);

    // Resumed after a full chart: the animation goes on until the next arrival.
    sim.resume();
    // Passing 1631 continues the tick numbers, so the next arrival, 40 ticks after 1630, is seen
    // at 1670. Pulses count from 0, hence pulse 32 is the 33rd received.
    const testing::RunRecord more = runToEnd(sim, 1631);
    EXPECT_EQ(more.lastTick, 1670);
    EXPECT_EQ(more.last.end, (RunEnd{false, false, true}));
    ASSERT_EQ(more.arrivals.size(), 1u);
    EXPECT_EQ(more.arrivals[0].pulse, 32);
    EXPECT_EQ(sim.state().receivedCount, 33);
}

TEST(PulseCharts, MarksAreTwoPixelLinesAcrossTheMiddleOfTheChart) {
    // The box's lower edge is exclusive: row 2 gives edges 1 and 3, which covers rows 1 and 2.
    EXPECT_EQ(chartMark(2, kEmittedMarkColour), filledBox({10, 1, 40, 3}, kRed));
    EXPECT_EQ(chartMark(498, kReceivedMarkColour), filledBox({10, 497, 40, 499}, kAqua));
    EXPECT_EQ(receivedMarkRow(0), 2);
    EXPECT_EQ(receivedMarkRow(480), 482);
    EXPECT_EQ(receivedMarkRow(kInt32Max), kInt32Max);  // held, not wrapped
    // Row + 1 would overflow here, so the lower edge is held at the maximum and the box is one row
    // high.
    EXPECT_EQ(chartMark(kInt32Max, kRed).box, (Box{10, kInt32Max - 1, 40, kInt32Max}));
}

TEST(PulseCharts, WhereAMarkCanBeSeenAndWhereTheReceivedChartIsFull) {
    struct Case {
        std::int32_t row;
        bool onChart;
    };
    // A mark covers its row and the one above: at row 480 its upper pixel is the chart's last.
    const Case rows[] = {{-1, false}, {0, true},    {2, true},    {479, true},
                         {480, true}, {481, false}, {482, false}, {698, false}};
    for (const Case& c : rows)
        EXPECT_EQ(isOnChart(c.row), c.onChart) << c.row;

    struct Fill {
        std::int32_t offset;
        bool full;
    };
    // Fullness depends on the offset, not on the row where the mark is drawn: offset 480 is not
    // full although its row, 482, is already off the chart.
    const Fill offsets[] = {{0, false}, {477, false}, {480, false}, {481, true}, {496, true}};
    for (const Fill& f : offsets)
        EXPECT_EQ(fillsReceivedChart(f.offset), f.full) << f.offset;
}

}  // namespace
}  // namespace sonicle2
