/*
 * Checks what pressing Start does through the slider and click handlers: it refuses, asks a
 * question, or begins a run. Each test builds a Harness, sets velocities, frequency and option,
 * starts, and then reads the simulation state, the panel, the dialogs shown or the recorded
 * drawing calls. Where Start must change nothing, a Snapshot taken after the controls are set is
 * compared with what is found afterwards. The remaining tests fix the values a fresh run begins
 * with, also when an earlier run has ended.
 */
#include <gtest/gtest.h>

#include "fakes.h"

namespace sonicle2 {
namespace {

using testing::Harness;

// State and panel are held by value, so later changes in the harness do not reach them. For the
// three drawing targets the number of calls is enough, since any further drawing adds one.
struct Snapshot {
    SimulationState state;
    ControlPanel panel;
    size_t emittedCalls, receivedCalls, sceneCalls;
};

Snapshot snapshot(const Harness& h) {
    return {h.sim.state(), h.sim.panel(), h.display.emitted.calls.size(),
            h.display.received.calls.size(), h.display.scene.calls.size()};
}

void expectUnchanged(const Snapshot& before, const Harness& h) {
    EXPECT_EQ(before.state, h.sim.state());
    EXPECT_EQ(before.panel, h.sim.panel());
    EXPECT_EQ(before.emittedCalls, h.display.emitted.calls.size());
    EXPECT_EQ(before.receivedCalls, h.display.received.calls.size());
    EXPECT_EQ(before.sceneCalls, h.display.scene.calls.size());
}

TEST(Start, EqualNonZeroVelocitiesWithApproachingAndRecedingAreRefusedAndChangeNothing) {
    // From Idle and from Running after end (the timer on): nothing at all may change.
    for (const bool afterRun : {false, true}) {
        Harness h;
        if (afterRun) {
            ASSERT_EQ(h.start(5, 0, 20, 0), StartOutcome::Started);
            int last = 0;
            h.runToEnd(last);
            h.sim.Kontynuacja1Click();
        }
        // Equal velocities are refused with this option only; 3 and 3 with option 0 starts without
        // a box further down. The sliders move before the snapshot, so the comparison covers
        // Start1Click alone.
        h.sim.suwakv1Change(3);
        h.sim.suwakv2Change(3);
        h.sim.selectOption(mmApproachingAndReceding);
        const Snapshot before = snapshot(h);
        EXPECT_EQ(h.sim.Start1Click(), StartOutcome::Refused);
        // An ASSERT, because shown[0] is read next and must exist.
        ASSERT_EQ(h.dialogs.shown.size(), 1u);
        EXPECT_EQ(h.dialogs.shown[0].text,
                  "V source = V receiver and Option = approaching and recedind. Change velocity "
                  "or option.");
        EXPECT_EQ(h.dialogs.shown[0].type, MsgDlgType::mtError);
        EXPECT_EQ(h.dialogs.shown[0].buttons, MsgDlgButtons::mbOK);
        expectUnchanged(before, h);
    }
}

TEST(Start, OppositeSignsAskToSwitchTheOption) {
    for (const int option : {mmApproaching, mmReceding}) {
        Harness no;
        no.dialogs.answer = ModalResult::mrNo;
        no.sim.suwakv1Change(5);
        no.sim.suwakv2Change(-2);
        no.sim.selectOption(option);
        // The chosen option is already in the panel here, so No must also leave that item
        // selected.
        const Snapshot before = snapshot(no);
        EXPECT_EQ(no.sim.Start1Click(), StartOutcome::Declined);
        ASSERT_EQ(no.dialogs.shown.size(), 1u);
        EXPECT_EQ(no.dialogs.shown[0].text,
                  "V source and V receiver with opposite signs. The only option: approaching and "
                  "receding. Continue ?");
        EXPECT_EQ(no.dialogs.shown[0].type, MsgDlgType::mtInformation);
        EXPECT_EQ(no.dialogs.shown[0].buttons, MsgDlgButtons::mbYesNo);
        expectUnchanged(before, no);

        // Any answer but No switches to the third item and starts, and the item stays.
        for (const ModalResult answer : {ModalResult::mrYes, ModalResult::mrCancel}) {
            Harness yes;
            yes.dialogs.answer = answer;
            EXPECT_EQ(yes.start(5, -2, 20, option), StartOutcome::Started);
            EXPECT_EQ(yes.sim.panel().itemIndex, mmApproachingAndReceding);
            // 418 belongs to the switched option, where the two pass at mid-track: in 59 time
            // units the source goes from 5 to 5 + 5 * 59 = 300 and the receiver from 418 to 418 -
            // 2 * 59 = 300.
            EXPECT_EQ(yes.sim.state().receiverStartX, 418);
            int last = 0;
            yes.runToEnd(last);
            EXPECT_EQ(yes.sim.panel().itemIndex, mmApproachingAndReceding);
        }
    }
}

TEST(Start, NoBoxWhenAVelocityIsZeroOrTheOptionAlreadyFits) {
    struct Case {
        int s, r, m;
    };
    // Zero has no sign to oppose the other velocity, 5 and -2 already have option 2, and equal
    // velocities clash with option 2 only.
    const Case cases[] = {{0, 0, 2}, {5, 0, 0}, {0, -4, 1}, {5, -2, 2}, {3, 3, 0}, {-3, -3, 1}};
    for (const Case& c : cases) {
        Harness h;
        EXPECT_EQ(h.start(c.s, c.r, 20, c.m), StartOutcome::Started);
        EXPECT_TRUE(h.dialogs.shown.empty()) << c.s << " " << c.r << " " << c.m;
    }
}

TEST(Start, SetsTheRunLocksTheControlsAndBlackensBothCharts) {
    Harness h;
    // Drops whatever was recorded while the harness was built, so that the exact comparison below
    // sees only later calls.
    h.display.emitted.calls.clear();
    h.display.received.calls.clear();
    ASSERT_EQ(h.start(-5, -2, 21, mmApproaching), StartOutcome::Started);
    const SimulationState& s = h.sim.state();
    EXPECT_EQ(s.simTime, 0.0);
    EXPECT_EQ(s.trackLength, 590);
    EXPECT_EQ(s.dotRadius, 5);
    EXPECT_EQ(s.timeStep, 0.1);
    // The period is (60 - 21) * 0.1, compared bit for bit; 39 / 10.0 would give the neighbouring
    // double 3.9 and fail.
    EXPECT_EQ(s.pulsePeriod, 3.9000000000000004);
    EXPECT_EQ(s.receivedCount, 0);
    EXPECT_EQ(s.chartScale, 6);
    EXPECT_EQ(s.sourceStartX, 595);
    // Here both reach the far end together: in 118 time units the source goes from 595 to 5 and
    // the receiver from 241 to 241 - 2 * 118 = 5.
    EXPECT_EQ(s.receiverStartX, 241);
    EXPECT_EQ(h.sim.panel().state(), ControlState::Running);
    const std::vector<std::string> blacken = {"color 0,0,0", "brush 0,0,0", "rect 0 0 60 480"};
    EXPECT_EQ(h.display.emitted.calls, blacken);
    EXPECT_EQ(h.display.received.calls, blacken);
}

TEST(Start, ASecondRunStartsAfreshWithTheControlsAsTheyAreThen) {
    Harness h;
    ASSERT_EQ(h.start(0, 0, 20, 2), StartOutcome::Started);
    int last = 0;
    h.runToEnd(last);
    // Shows that the count is not zero before the second Start, so the zero below proves a reset.
    ASSERT_EQ(h.sim.state().receivedCount, 32);
    ASSERT_EQ(h.start(6, 3, 40, 2), StartOutcome::Started);
    EXPECT_EQ(h.sim.state().simTime, 0.0);
    EXPECT_EQ(h.sim.state().receivedCount, 0);
    EXPECT_EQ(h.sim.state().pulsePeriod, 2.0);
    EXPECT_EQ(h.sim.state().chartScale, 7);
    EXPECT_EQ(h.sim.state().receiverStartX, 153);
}

TEST(Start, TicksBehindTheQuestionDoNotDisturbTheRunThatFollows) {
    // Running after end: the timer goes on while the question is open; what those frames do
    // (even ending the run again) is overwritten by the Start that follows the answer.
    Harness h;
    ASSERT_EQ(h.start(5, 0, 20, mmApproaching), StartOutcome::Started);
    int last = 0;
    h.runToEnd(last);
    h.sim.Kontynuacja1Click();
    ASSERT_EQ(h.sim.panel().state(), ControlState::RunningAfterEnd);
    h.sim.suwakv2Change(-3);
    h.dialogs.whileOpen = [&] {
        // Timer1 is tested before each frame because a frame may end the run again and switch the
        // timer off.
        for (int i = 0; i < 5 && h.sim.panel().Timer1; ++i)
            h.sim.Timer1Timer();
    };
    ASSERT_EQ(h.sim.Start1Click(), StartOutcome::Started);
    EXPECT_EQ(h.sim.state().simTime, 0.0);
    EXPECT_EQ(h.sim.panel().state(), ControlState::Running);
    EXPECT_EQ(h.sim.state().sourceStartX, 5);
    EXPECT_EQ(h.sim.state().receiverStartX, 477);
}

}  // namespace
}  // namespace sonicle2
