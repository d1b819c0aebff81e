/*
 * Checks the five control states twice: first as plain functions of a state, then through calls on
 * a real Simulation. The first tables list what each state permits and where each event leads. The
 * last test brings a new simulation into a state with reach, performs one event with apply and
 * compares the resulting state, so the functions and the simulation must agree. Both helpers use
 * only Start, Pause, Resume and running to the end, never setting a state directly.
 */
#include "model/control_state.h"

#include <gtest/gtest.h>

#include <string>

#include "model/simulation.h"
#include "run_harness.h"

namespace sonicle2 {
namespace {

using testing::runToEnd;
using testing::startWith;

using S = ControlState;
// A state added to the enum must be added here too, or the test of a run ending twice will not
// cover it.
constexpr S kStates[] = {S::Idle, S::Running, S::Paused, S::Ended, S::RunningAfterEnd};

TEST(ControlStates, WhatEachStateLetsTheUserReach) {
    struct Row {
        S state;
        const char* name;
        bool start, pauseOrResume, settings, ticking;
    };
    // Ended and RunningAfterEnd both allow Start, Resume or Pause, and settings; they differ only
    // in whether frames come. Paused keeps the settings locked, because its run is not over.
    const Row rows[] = {
        {S::Idle, "Idle", true, false, true, false},
        {S::Running, "Running", false, true, false, true},
        {S::Paused, "Paused", false, true, false, false},
        {S::Ended, "Ended", true, true, true, false},
        {S::RunningAfterEnd, "Running after end", true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(controlStateName(row.state)), row.name);
        EXPECT_EQ(canStart(row.state), row.start);
        EXPECT_EQ(canPauseOrResume(row.state), row.pauseOrResume);
        EXPECT_EQ(settingsUnlocked(row.state), row.settings);
        EXPECT_EQ(isTicking(row.state), row.ticking);
    }
    EXPECT_EQ(Simulation().controlState(), S::Idle);
}

TEST(ControlStates, EveryStateUnderEveryEvent) {
    // Resume after an end leads to RunningAfterEnd, not Running, and Pause from there returns to
    // Ended, not Paused. The settings therefore stay unlocked once a run has ended, until the next
    // Start.
    struct Row {
        S from;
        S afterStart, afterPause, afterResume, afterRunEnded;
    };
    // Start is reachable only where canStart holds and changes nothing elsewhere; a run ends
    // only while frames come, but its end stops them whatever was on.
    const Row rows[] = {
        {S::Idle, S::Running, S::Idle, S::Idle, S::Idle},
        {S::Running, S::Running, S::Paused, S::Running, S::Ended},
        {S::Paused, S::Paused, S::Paused, S::Running, S::Ended},
        {S::Ended, S::Running, S::Ended, S::RunningAfterEnd, S::Ended},
        {S::RunningAfterEnd, S::Running, S::Ended, S::RunningAfterEnd, S::Ended},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(controlStateName(row.from));
        EXPECT_EQ(afterStart(row.from), row.afterStart);
        EXPECT_EQ(afterPause(row.from), row.afterPause);
        EXPECT_EQ(afterResume(row.from), row.afterResume);
        EXPECT_EQ(afterRunEnded(row.from), row.afterRunEnded);
    }
}

// Ending must be repeatable, so that two reasons to end falling in the same frame leave the same
// state as one.
TEST(ControlStates, ARunEndingTwiceInOneFrameEqualsOnce) {
    for (const S state : kStates)
        EXPECT_EQ(afterRunEnded(afterRunEnded(state)), afterRunEnded(state))
            << controlStateName(state);
}

// Start is split in two because its outcome depends on the velocities and option that apply
// chooses.
enum class Event { StartAccepted, StartRefused, RunEnds, Pause, Resume };

const char* eventName(Event e) {
    switch (e) {
        case Event::StartAccepted:
            return "Start accepted";
        case Event::StartRefused:
            return "Start refused";
        case Event::RunEnds:
            return "run ends";
        case Event::Pause:
            return "Pause";
        case Event::Resume:
            return "Resume";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

// Brings a fresh simulation into the given state by the user's own means.
void reach(Simulation& sim, S state) {
    if (state == S::Idle)
        return;
    // Every state but Idle begins with this run, whose source reaches the end of the track, so
    // runToEnd below has an end to find.
    ASSERT_TRUE(startWith(sim, 5, 0, 20, MotionOption::Approaching).started);
    if (state == S::Paused)
        sim.pause();
    if (state == S::Ended || state == S::RunningAfterEnd)
        runToEnd(sim);
    // Must follow runToEnd: the same resume during a run would leave the state at Running.
    if (state == S::RunningAfterEnd)
        sim.resume();
    ASSERT_EQ(sim.controlState(), state);
}

void apply(Simulation& sim, Event e) {
    // Taken before the event so that Pause and Resume can be shown to leave time, positions and
    // counts alone. The control state is no part of this comparison, or Running to Paused would
    // fail it.
    const SimulationState before = sim.state();
    switch (e) {
        case Event::StartAccepted:
            ASSERT_TRUE(startWith(sim, 0, 0, 20, MotionOption::ApproachingAndReceding).started);
            break;
        case Event::StartRefused:
            // Equal velocities other than zero cannot both approach and recede, so this Start is
            // turned down; 0 and 0 above are accepted with the same option.
            ASSERT_FALSE(startWith(sim, 2, 2, 20, MotionOption::ApproachingAndReceding).started);
            break;
        case Event::RunEnds:
            // Running: the source reaches the end of the track. Running after end: the next
            // frame, with the source beyond it, ends the run again.
            runToEnd(sim);
            break;
        case Event::Pause:
            sim.pause();
            EXPECT_EQ(sim.state(), before);  // the frames stop where they are
            break;
        case Event::Resume:
            sim.resume();
            EXPECT_EQ(sim.state(), before);
            break;
    }
}

TEST(ControlStates, TheUserMovesThroughTheTableBySimulationCalls) {
    using E = Event;
    struct Row {
        S from;
        E event;
        S to;
    };
    // Running and Paused have no Start rows, since canStart is false there, and only the two
    // ticking states have a row for a run that ends. A refused Start leads back to the state it
    // came from, even while frames are coming.
    const Row rows[] = {
        {S::Idle, E::StartAccepted, S::Running},
        {S::Ended, E::StartAccepted, S::Running},
        {S::RunningAfterEnd, E::StartAccepted, S::Running},
        {S::Idle, E::StartRefused, S::Idle},
        {S::Ended, E::StartRefused, S::Ended},
        {S::RunningAfterEnd, E::StartRefused, S::RunningAfterEnd},
        {S::Running, E::RunEnds, S::Ended},
        {S::RunningAfterEnd, E::RunEnds, S::Ended},
        {S::Running, E::Pause, S::Paused},
        {S::Paused, E::Resume, S::Running},
        {S::Running, E::Resume, S::Running},
        {S::Paused, E::Pause, S::Paused},
        {S::Ended, E::Resume, S::RunningAfterEnd},
        {S::Ended, E::Pause, S::Ended},
        {S::RunningAfterEnd, E::Pause, S::Ended},
        {S::RunningAfterEnd, E::Resume, S::RunningAfterEnd},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << controlStateName(row.from) << " --" << eventName(row.event) << "-->");
        // A new simulation for each row keeps one row's run from influencing the next.
        Simulation sim;
        reach(sim, row.from);
        apply(sim, row.event);
        EXPECT_EQ(sim.controlState(), row.to);
    }
}

}  // namespace
}  // namespace sonicle2
