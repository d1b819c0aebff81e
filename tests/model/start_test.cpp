#include <gtest/gtest.h>

#include "model/pulse_charts.h"
#include "model/simulation.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::Answer;
using testing::pressStart;
using testing::runToEnd;
using testing::startWith;

constexpr MotionOption kApproaching = MotionOption::Approaching;
constexpr MotionOption kReceding = MotionOption::Receding;
constexpr MotionOption kBoth = MotionOption::ApproachingAndReceding;

// A run of source 5, receiver 0, approaching, ended at the right end of the track and resumed:
// Start is reachable again while the frames go on.
void reachRunningAfterEnd(Simulation& sim) {
    ASSERT_TRUE(startWith(sim, 5, 0, 20, kApproaching).started);
    runToEnd(sim);
    sim.resume();
    ASSERT_EQ(sim.controlState(), ControlState::RunningAfterEnd);
}

TEST(Start, TheQuestionStartAsksForEachPairOfVelocitiesAndOption) {
    struct Case {
        int s, r;
        MotionOption m;
        StartCheck check;
    };
    const Case cases[] = {
        // Equal non-zero velocities never pass each other.
        {3, 3, kBoth, StartCheck::RefuseEqualVelocities},
        {-3, -3, kBoth, StartCheck::RefuseEqualVelocities},
        {6, 6, kBoth, StartCheck::RefuseEqualVelocities},
        {3, 3, kApproaching, StartCheck::Go},
        {-3, -3, kReceding, StartCheck::Go},
        // Opposite signs always pass each other, whichever is faster.
        {5, -2, kApproaching, StartCheck::AskOppositeSigns},
        {-2, 5, kReceding, StartCheck::AskOppositeSigns},
        {6, -6, kApproaching, StartCheck::AskOppositeSigns},
        {-1, 1, kReceding, StartCheck::AskOppositeSigns},
        {5, -2, kBoth, StartCheck::Go},
        // A product of exactly 0 never asks, and two zero velocities are never refused.
        {0, 0, kBoth, StartCheck::Go},
        {0, 0, kApproaching, StartCheck::Go},
        {5, 0, kApproaching, StartCheck::Go},
        {0, -4, kReceding, StartCheck::Go},
        {0, 6, kBoth, StartCheck::Go},
    };
    for (const Case& c : cases) {
        Simulation sim;
        sim.setSourceVelocity(c.s);
        sim.setReceiverVelocity(c.r);
        EXPECT_EQ(sim.checkStart(c.m), c.check)
            << "s=" << c.s << " r=" << c.r << " m=" << static_cast<int>(c.m);
    }
}

TEST(Start, EqualNonZeroVelocitiesWithApproachingAndRecedingAreRefused) {
    EXPECT_STREQ(kEqualVelocitiesMessage,
                 "V source = V receiver and Option = approaching and recedind. Change velocity "
                 "or option.");
    // From Idle and from Running after end (the frames going on behind the box): the run the
    // user asked for cannot begin, and the one going on is left as it is.
    for (const bool afterRun : {false, true}) {
        SCOPED_TRACE(afterRun ? "running after end" : "idle");
        Simulation sim;
        if (afterRun)
            reachRunningAfterEnd(sim);
        const testing::StartAttempt attempt = startWith(sim, 3, 3, 20, kBoth);
        EXPECT_EQ(attempt.check, StartCheck::RefuseEqualVelocities);
        EXPECT_FALSE(attempt.started);
        EXPECT_EQ(sim.controlState(),
                  afterRun ? ControlState::RunningAfterEnd : ControlState::Idle);
    }
}

TEST(Start, YesToTheOppositeSignsQuestionRunsWithApproachingAndReceding) {
    EXPECT_STREQ(kOppositeSignsMessage,
                 "V source and V receiver with opposite signs. The only option: approaching and "
                 "receding. Continue ?");
    for (const MotionOption option : {kApproaching, kReceding}) {
        SCOPED_TRACE(static_cast<int>(option));
        Simulation no;
        const testing::StartAttempt declined = startWith(no, 5, -2, 20, option, Answer::No);
        EXPECT_EQ(declined.check, StartCheck::AskOppositeSigns);
        EXPECT_FALSE(declined.started);
        EXPECT_EQ(no.controlState(), ControlState::Idle);

        Simulation yes;
        const testing::StartAttempt accepted = startWith(yes, 5, -2, 20, option, Answer::Yes);
        EXPECT_EQ(accepted.check, StartCheck::AskOppositeSigns);
        ASSERT_TRUE(accepted.started);
        EXPECT_EQ(accepted.option, kBoth);
        EXPECT_EQ(yes.state().sourceStartX, 5);
        EXPECT_EQ(yes.state().receiverStartX, 418);
        EXPECT_EQ(yes.controlState(), ControlState::Running);

        // The run is the one the third option would have given from the start.
        Simulation direct;
        ASSERT_EQ(startWith(direct, 5, -2, 20, kBoth).check, StartCheck::Go);
        const testing::RunRecord viaYes = runToEnd(yes);
        const testing::RunRecord viaOption = runToEnd(direct);
        EXPECT_EQ(viaYes.arrivals, viaOption.arrivals);
        EXPECT_EQ(viaYes.lastTick, viaOption.lastTick);
        EXPECT_EQ(yes.state(), direct.state());
        EXPECT_EQ(yes.controlState(), ControlState::Ended);
    }
}

TEST(Start, SetsTheRunAndLocksTheSettings) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, -5, -2, 21, kApproaching).started);
    const SimulationState& s = sim.state();
    EXPECT_EQ(s.simTime, 0.0);
    EXPECT_EQ(s.trackLength, 590);
    EXPECT_EQ(s.dotRadius, 5);
    EXPECT_EQ(s.timeStep, 0.1);
    EXPECT_EQ(s.pulsePeriod, 3.9000000000000004);
    EXPECT_EQ(s.receivedCount, 0);
    EXPECT_EQ(s.chartScale, 6);
    EXPECT_EQ(s.sourceStartX, 595);
    EXPECT_EQ(s.receiverStartX, 241);
    EXPECT_EQ(sim.controlState(), ControlState::Running);
    EXPECT_FALSE(canStart(sim.controlState()));
    EXPECT_FALSE(settingsUnlocked(sim.controlState()));
    EXPECT_TRUE(canPauseOrResume(sim.controlState()));
    EXPECT_TRUE(isTicking(sim.controlState()));

    // Both charts start the run black from corner to corner.
    EXPECT_EQ(chartBackground(), filledBox({0, 0, 60, 480}, kBlack));
}

TEST(Start, ASecondRunStartsAfreshWithTheSettingsAsTheyAreThen) {
    Simulation sim;
    ASSERT_TRUE(startWith(sim, 0, 0, 20, kBoth).started);
    runToEnd(sim);
    ASSERT_EQ(sim.state().receivedCount, 32);
    ASSERT_EQ(sim.controlState(), ControlState::Ended);

    sim.setSourceVelocity(6);
    sim.setReceiverVelocity(3);
    const SimulationState before = sim.state();
    ASSERT_TRUE(pressStart(sim, 40, kBoth).started);
    EXPECT_EQ(sim.controlState(), ControlState::Running);

    // Start sets the clock, the counter and the run's constants, and nothing else: the values of
    // the last frame stay until the first frame of the new run replaces them.
    SimulationState expected = before;
    expected.simTime = 0;
    expected.trackLength = 590;
    expected.dotRadius = 5;
    expected.timeStep = 0.1;
    expected.pulsePeriod = 2.0;
    expected.receivedCount = 0;
    expected.chartScale = 7;
    expected.sourceStartX = 5;
    expected.receiverStartX = 153;
    EXPECT_EQ(sim.state(), expected);
}

TEST(Start, TicksBehindTheQuestionDoNotDisturbTheRunThatFollows) {
    // Running after end: the frames go on while the question is open; what they do (even ending
    // the run again) is overwritten by the Start that follows the answer.
    Simulation sim;
    reachRunningAfterEnd(sim);
    sim.setReceiverVelocity(-3);
    ASSERT_EQ(sim.checkStart(kApproaching), StartCheck::AskOppositeSigns);
    int ticks = 0;
    for (; ticks < 5 && isTicking(sim.controlState()); ++ticks)
        sim.tick();
    EXPECT_EQ(ticks, 1);  // the source, beyond the end, ended the run again at once
    EXPECT_EQ(sim.controlState(), ControlState::Ended);
    sim.start(20, kBoth);
    EXPECT_EQ(sim.state().simTime, 0.0);
    EXPECT_EQ(sim.state().receivedCount, 0);
    EXPECT_EQ(sim.controlState(), ControlState::Running);
    EXPECT_EQ(sim.state().sourceStartX, 5);
    EXPECT_EQ(sim.state().receiverStartX, 477);
}

TEST(Start, SliderPositionsBeyondTheirRangesAreHeldAtTheEnds) {
    struct Case {
        int source, receiver, frequency;
        double sourceVelocity, receiverVelocity, pulsePeriod;
    };
    const Case cases[] = {
        {9, -7, 10, 6.0, -6.0, 4.0},
        {-100, 100, 45, -6.0, 6.0, 2.0},
        {6, -6, 40, 6.0, -6.0, 2.0},
    };
    for (const Case& c : cases) {
        Simulation sim;
        sim.setSourceVelocity(c.source);
        sim.setReceiverVelocity(c.receiver);
        EXPECT_EQ(sim.state().sourceVelocity, c.sourceVelocity) << c.source;
        EXPECT_EQ(sim.state().receiverVelocity, c.receiverVelocity) << c.receiver;
        sim.start(c.frequency, kBoth);
        EXPECT_EQ(sim.state().pulsePeriod, c.pulsePeriod) << c.frequency;
    }
}

}  // namespace
}  // namespace sonicle2
