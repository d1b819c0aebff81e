#include "present/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/control_state.h"
#include "model/run_measurements.h"

namespace sonicle2 {
namespace {

// Ticks until the frames stop (the run ended) or a bound is reached.
void runToItsEnd(Session& session) {
    for (int i = 0; i < 10000 && isTicking(session.controlState()); ++i)
        session.tick();
    ASSERT_EQ(session.controlState(), ControlState::Ended);
}

TEST(Session, VelocityReadoutsSayVWaveUntilTheirOwnSliderFirstMoves) {
    Session session;
    session.setDecimalSeparator(",");
    EXPECT_EQ(session.sourceVelocityReadout(), "0 [V wave]");
    EXPECT_EQ(session.receiverVelocityReadout(), "0 [V wave]");
    EXPECT_EQ(session.frequencyReadout(), "1,00 [f0]");

    session.setSourceVelocity(3);
    EXPECT_EQ(session.sourceVelocityReadout(), "0,3 [v fali]");
    EXPECT_EQ(session.receiverVelocityReadout(), "0 [V wave]");  // the other keeps its own
    // Back where it started, the moved slider keeps the new suffix for good, through runs too.
    session.setSourceVelocity(0);
    session.setReceiverVelocity(-2);
    session.start(MotionOption::Receding);
    session.tick();
    EXPECT_EQ(session.sourceVelocityReadout(), "0 [v fali]");
    EXPECT_EQ(session.receiverVelocityReadout(), "-0,2 [v fali]");

    session.setFrequency(30);
    EXPECT_EQ(session.frequencyReadout(), "1,33 [f0]");
}

// Tools > "Faster than sound": the sliders' range, a slider beyond the narrower range brought to
// its end as a move of it would, and the Mach readout only with the mode on.
TEST(Session, FasterThanSoundWidensTheVelocityRangeAndNarrowingItHoldsTheSliders) {
    Session session;
    EXPECT_FALSE(session.supersonic());
    EXPECT_EQ(session.velocityMinimum(), -6);
    EXPECT_EQ(session.velocityMaximum(), 6);
    EXPECT_EQ(session.machReadout(), "");

    session.setSupersonic(true);
    EXPECT_EQ(session.velocityMinimum(), -20);
    EXPECT_EQ(session.velocityMaximum(), 20);
    EXPECT_EQ(session.machReadout(), "M = 0");
    session.setSourceVelocity(15);
    EXPECT_EQ(session.sourceVelocityReadout(), "1.5 [v fali]");
    EXPECT_EQ(session.machReadout(), "M = 1.5, cone 41.8°");
    EXPECT_EQ(session.receiverVelocityReadout(), "0 [V wave]");
    EXPECT_EQ(session.simulation().state().sourceVelocity, 15.0);

    session.setSupersonic(false);
    EXPECT_EQ(session.sourceVelocityReadout(), "0.6 [v fali]");
    EXPECT_EQ(session.simulation().state().sourceVelocity, 6.0);
    // A slider within the range is not moved: its readout keeps its first suffix.
    EXPECT_EQ(session.receiverVelocityReadout(), "0 [V wave]");
    EXPECT_EQ(session.machReadout(), "");

    // The mode is a setting: like the sliders, not during a run.
    session.start(MotionOption::ApproachingAndReceding);
    EXPECT_FALSE(session.enables(EnableRule::SettingsUnlocked));
}

TEST(Session, EachRuleEnablesItsPartsInEachState) {
    struct Row {
        const char* moment;
        bool start, pauseOrResume, settings, step;
    };
    const Row rows[] = {
        {"idle", true, false, true, false},         {"running", false, true, false, false},
        {"paused", false, true, false, true},       {"ended", true, true, true, true},
        {"after the end", true, true, true, false},
    };
    Session session;
    session.setSourceVelocity(6);
    std::vector<Row> seen;
    const auto look = [&](const char* moment) {
        seen.push_back({moment, session.enables(EnableRule::CanStart),
                        session.enables(EnableRule::CanPauseOrResume),
                        session.enables(EnableRule::SettingsUnlocked),
                        session.enables(EnableRule::CanStep)});
        EXPECT_TRUE(session.enables(EnableRule::Always)) << moment;
    };
    look("idle");
    session.start(MotionOption::Receding);
    look("running");
    session.pause();
    look("paused");
    session.resume();
    runToItsEnd(session);
    look("ended");
    session.resume();
    look("after the end");
    ASSERT_EQ(seen.size(), std::size(rows));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Row& want = rows[i];
        const Row& got = seen[i];
        EXPECT_EQ(got.start, want.start) << want.moment;
        EXPECT_EQ(got.pauseOrResume, want.pauseOrResume) << want.moment;
        EXPECT_EQ(got.settings, want.settings) << want.moment;
        EXPECT_EQ(got.step, want.step) << want.moment;
    }
}

TEST(Session, RunDataCanBeSavedFromTheRunsFirstPulseUntilTheNextStart) {
    Session session;
    session.setSourceVelocity(6);
    EXPECT_FALSE(session.enables(EnableRule::HasRunData));
    session.start(MotionOption::Receding);
    EXPECT_FALSE(session.enables(EnableRule::HasRunData));
    session.tick();
    EXPECT_TRUE(session.enables(EnableRule::HasRunData));
    EXPECT_NE(session.runData().find('\n'), std::string::npos);
    runToItsEnd(session);
    session.start(MotionOption::Receding);
    EXPECT_FALSE(session.enables(EnableRule::HasRunData));
}

TEST(Session, StepDrawsAFrameOnlyWhereTheFramesStandStillAndARunCouldGoOn) {
    Session session;
    session.setSourceVelocity(4);
    EXPECT_FALSE(session.step()) << "idle";
    session.start(MotionOption::Receding);
    EXPECT_FALSE(session.step()) << "running";
    session.pause();
    const double before = session.simulation().state().simTime;
    const std::optional<TickResult> frame = session.step();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frameTime, before);
    EXPECT_EQ(session.controlState(), ControlState::Paused);
    EXPECT_EQ(session.measurements().latestTime(), before);
}

// The session measures each frame at the frequency slider's position of that moment, as a
// window that drives the simulation and the measurements by hand does: after the end of a run
// the slider acts at once.
TEST(Session, RecordsEveryFrameAtTheFrequencyOfItsMoment) {
    Session session;
    Simulation simulation;
    RunMeasurements measurements;
    session.setSourceVelocity(-3);
    session.setReceiverVelocity(5);
    simulation.setSourceVelocity(-3);
    simulation.setReceiverVelocity(5);
    ASSERT_EQ(session.checkStart(MotionOption::Approaching), StartCheck::AskOppositeSigns);
    const MotionOption option = Session::kOptionAfterYes;
    session.setFrequency(25);
    session.start(option);
    simulation.start(25, option);
    measurements.clear(option);
    const auto tickBoth = [&](int position) {
        session.setFrequency(position);
        session.tick();
        measurements.record(simulation.state(), simulation.tick(), position);
    };
    while (isTicking(session.controlState()))
        tickBoth(25);
    session.resume();
    simulation.resume();
    for (int frame = 0; frame < 30; ++frame)
        tickBoth(frame < 10 ? 25 : 33);

    ASSERT_EQ(measurements.settingsSteps().size(), 2u);
    EXPECT_EQ(session.measurements().records(), measurements.records());
    EXPECT_EQ(session.measurements().settingsSteps(), measurements.settingsSteps());
    EXPECT_EQ(session.measurements().emittedInF0(), measurements.emittedInF0());
}

}  // namespace
}  // namespace sonicle2
