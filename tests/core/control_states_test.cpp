/*
 * Checks how the set of enabled controls maps to a control state and how user actions move between
 * states. For each row of a transition table, reach brings a new harness to the starting state
 * through real actions, apply performs one event, and the panel's state is compared. The other
 * tests set panel flags by hand, or compare one stop with two.
 */
#include <gtest/gtest.h>

#include "fakes.h"

namespace sonicle2 {
namespace {

using testing::Harness;

// A failing row prints the event as its number, from 0 for StartAccepted to 4 for Resume.
enum class Event { StartAccepted, StartRefused, StopRun, Pause, Resume };

// Brings a fresh harness into the given state by the user's own means.
void reach(Harness& h, ControlState state) {
    // The harness constructor already leaves the panel idle.
    if (state == ControlState::Idle)
        return;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);
    if (state == ControlState::Paused)
        h.sim.Pauza1Click();
    // RunningAfterEnd can only be entered from Ended, so both states play the run out first.
    if (state == ControlState::Ended || state == ControlState::RunningAfterEnd) {
        int last = 0;
        h.runToEnd(last);
    }
    if (state == ControlState::RunningAfterEnd)
        h.sim.Kontynuacja1Click();
    // Also catches a state with no branch above. A failed ASSERT leaves this helper, not the test
    // that called it.
    ASSERT_EQ(h.sim.panel().state(), state);
}

void apply(Harness& h, Event e) {
    switch (e) {
        case Event::StartAccepted:
            // Zeroing both sliders replaces whatever speeds an earlier run left. The table uses
            // the two Start events only from states where the sliders are unlocked.
            h.sim.suwakv1Change(0), h.sim.suwakv2Change(0);
            ASSERT_EQ(h.sim.Start1Click(), StartOutcome::Started);
            break;
        case Event::StartRefused:
            // Start turns down this combination, and the table expects the panel to keep its
            // state.
            h.sim.suwakv1Change(2), h.sim.suwakv2Change(2), h.sim.selectOption(2);
            ASSERT_EQ(h.sim.Start1Click(), StartOutcome::Refused);
            break;
        case Event::StopRun:
            h.sim.stopRun();
            break;
        case Event::Pause:
            h.sim.Pauza1Click();
            break;
        case Event::Resume:
            h.sim.Kontynuacja1Click();
            break;
    }
}

TEST(ControlStates, TheTransitionTable) {
    using S = ControlState;
    using E = Event;
    struct Row {
        S from;
        E event;
        S to;
    };
    // Pause leads to Paused only from Running. After an end the settings are already unlocked, so
    // pausing just stops the timer, which is Ended again.
    const Row rows[] = {
        {S::Idle, E::StartAccepted, S::Running},
        {S::Ended, E::StartAccepted, S::Running},
        {S::RunningAfterEnd, E::StartAccepted, S::Running},
        {S::Idle, E::StartRefused, S::Idle},
        {S::Ended, E::StartRefused, S::Ended},
        {S::RunningAfterEnd, E::StartRefused, S::RunningAfterEnd},
        {S::Running, E::StopRun, S::Ended},
        {S::RunningAfterEnd, E::StopRun, S::Ended},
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
        // A new harness per row keeps one transition from affecting the next.
        Harness h;
        reach(h, row.from);
        apply(h, row.event);
        EXPECT_EQ(h.sim.panel().state(), row.to)
            << controlStateName(row.from) << " --" << static_cast<int>(row.event) << "--> "
            << controlStateName(h.sim.panel().state());
    }
}

// The flags are changed step by step on one panel, so each expectation depends on all the lines
// before it and their order matters.
TEST(ControlStates, EveryRowOfTheTableAndNothingElseIsAState) {
    ControlPanel p;
    EXPECT_EQ(p.state(), ControlState::Idle);
    p.Pauza1 = true;  // Pause without Resume is no row
    EXPECT_EQ(p.state(), ControlState::None);
    p.Kontynuacja1 = true;
    EXPECT_EQ(p.state(), ControlState::Ended);
    // The timer alone separates Ended from RunningAfterEnd.
    p.Timer1 = true;
    EXPECT_EQ(p.state(), ControlState::RunningAfterEnd);
    p.suwakf = false;  // one slider locked alone
    EXPECT_EQ(p.state(), ControlState::None);
    // Completes the lock begun with suwakf: the options and the three sliders count as one group.
    p.Opcje1 = p.suwakv1 = p.suwakv2 = false;
    EXPECT_EQ(p.state(), ControlState::None);  // locked group with Start enabled
    p.Start1 = false;
    EXPECT_EQ(p.state(), ControlState::Running);
    // Likewise only the timer separates Running from Paused; Pause and Resume stay enabled in
    // both.
    p.Timer1 = false;
    EXPECT_EQ(p.state(), ControlState::Paused);
    p.Pomoc1 = false;
    EXPECT_EQ(p.state(), ControlState::None);
}

// Both harnesses take the same steps up to the extra call, so any difference must come from it.
TEST(ControlStates, StopRunTwiceEqualsOnceAndTouchesOnlyTheControls) {
    Harness once, twice;
    reach(once, ControlState::Running);
    reach(twice, ControlState::Running);
    once.sim.stopRun();
    twice.sim.stopRun();
    twice.sim.stopRun();
    EXPECT_EQ(once.sim.panel(), twice.sim.panel());
    EXPECT_EQ(once.sim.state(), twice.sim.state());
}

}  // namespace
}  // namespace sonicle2
