// Sessions far longer than any run: Resume after the end lets the frames go on for ever.
#include <gtest/gtest.h>

#include "arithmetic.h"
#include "fakes.h"

namespace sonicle2 {
namespace {

using testing::CountingDisplay;

TEST(LongSessions, AMillionTicksResumedAfterEveryEndWithVelocitiesChangedWhileEnded) {
    CountingDisplay display;
    testing::ScriptedDialogs dialogs;
    Simulation sim(display, dialogs);
    sim.FormCreate();
    sim.suwakv1Change(5);
    sim.selectOption(mmApproaching);
    ASSERT_EQ(sim.Start1Click(), StartOutcome::Started);
    long ends = 0;
    int velocity = 5;
    for (long tick = 0; tick < 1'000'000; ++tick) {
        if (!sim.panel().Timer1) {
            ++ends;
            // While ended the sliders act at once: turn the source round now and then.
            if (ends % 1000 == 0) {
                velocity = -velocity;
                sim.suwakv1Change(velocity);
            }
            sim.Kontynuacja1Click();
        }
        const long before = display.frames;
        sim.Timer1Timer();
        ASSERT_EQ(display.frames, before + 1);  // every tick still composes its frame
    }
    const SimulationState& s = sim.state();
    EXPECT_GT(s.simTime, 99'999.0);
    EXPECT_LT(s.simTime, 100'001.0);
    EXPECT_EQ(s.emittedCount, Trunc(static_cast<ext>(s.simTime - 0.1) / 4.0));
    EXPECT_GT(ends, 1000);
    EXPECT_EQ(sim.panel().state() == ControlState::None, false);
}

TEST(LongSessions, BeyondTheIntegerRangePositionsAndRadiiSaturate) {
    // After about seven years of resumed frames simTime * waveSpeed passes 2^31: the radius of
    // pulse 0 and the source's position hold at the end of the 32-bit range, and a frame is
    // still drawn with no undefined arithmetic.
    testing::RecordingDisplay display;
    testing::ScriptedDialogs dialogs;
    Simulation sim(display, dialogs);
    sim.FormCreate();
    sim.suwakv1Change(6);
    sim.suwakfChange(40);
    sim.selectOption(mmApproaching);
    ASSERT_EQ(sim.Start1Click(), StartOutcome::Started);
    sim.state().simTime = 1e9;
    const TickReport r = sim.Timer1Timer();
    EXPECT_TRUE(r.stoppedBySource);
    EXPECT_EQ(sim.state().sourceX, kInt32Max);
    EXPECT_EQ(sim.state().emittedCount, 500'000'000);
    EXPECT_EQ(r.markerRow, kInt32Max);
    EXPECT_EQ(display.scene.calls.back(), "draw 0 0");
    // Every circle of this frame is far off the scene or contains it: only the background and
    // the two dots are drawn.
    int ellipses = 0;
    for (const std::string& c : display.lastFrame)
        ellipses += c.rfind("ellipse", 0) == 0;
    EXPECT_EQ(ellipses, 2);

    sim.state().simTime = 1e30;  // and far beyond
    sim.Timer1Timer();
    EXPECT_EQ(sim.state().emittedCount, kInt32Max);
    EXPECT_EQ(sim.state().receiverX, 595);
}

}  // namespace
}  // namespace sonicle2
