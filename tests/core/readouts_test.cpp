/*
 * Checks the texts shown beside the sliders, first from the formatting functions alone and then as
 * labels on a Simulation's panel. The functions take the decimal separator as an argument, and the
 * Simulation gets it at construction, so both point and comma are tried. The last test follows one
 * Simulation from construction through FormCreate to slider moves, and each step relies on the one
 * before.
 */
#include "readouts.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace sonicle2 {
namespace {

TEST(Readouts, VelocityIsTheShortestTextOfTheFractionOfTheWaveSpeed) {
    const char* texts[] = {"-0.6", "-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0",
                           "0.1",  "0.2",  "0.3",  "0.4",  "0.5",  "0.6"};
    // Position p stands for p / 10 of the wave speed, and p + 6 maps -6..6 to the indexes 0..12.
    for (int p = -6; p <= 6; ++p) {
        EXPECT_EQ(velocityReadout(p, 10.0, " [v fali]", "."),
                  std::string(texts[p + 6]) + " [v fali]");
    }
    EXPECT_EQ(velocityReadout(5, 10.0, " [V wave]", ","), "0,5 [V wave]");
    EXPECT_EQ(velocityReadout(-3, 10.0, " [v fali]", ","), "-0,3 [v fali]");
}

TEST(Readouts, FrequencyIsTheTrueRatioToThatAtPosition20WithTwoDecimals) {
    struct Case {
        int position;
        const char* text;
    };
    // 40 / (60 - position): the period is (60 - position) time steps.
    const Case cases[] = {{20, "1.00"}, {21, "1.03"}, {25, "1.14"}, {30, "1.33"},
                          {35, "1.60"}, {39, "1.90"}, {40, "2.00"}};
    // Position 21 gives 40 / 39 = 1.0256, shown as 1.03; trailing zeros stay, as in 1.60.
    for (const Case& c : cases)
        EXPECT_EQ(frequencyReadout(c.position, "."), std::string(c.text) + " [f0]");
    EXPECT_EQ(frequencyReadout(21, ","), "1,03 [f0]");
}

TEST(Readouts, TheCreationSuffixGivesWayForGoodAtTheFirstMoveOfItsOwnSlider) {
    testing::RecordingDisplay display;
    testing::ScriptedDialogs dialogs;
    Simulation sim(display, dialogs, ",");
    EXPECT_EQ(sim.panel().Label2, "Label2");
    sim.FormCreate();
    EXPECT_EQ(sim.panel().Label2, "0 [V wave]");
    EXPECT_EQ(sim.panel().Label4, "0 [V wave]");
    EXPECT_EQ(sim.panel().Label9, "1,00 [f0]");
    EXPECT_EQ(sim.state().waveSpeed, 10.0);

    sim.suwakv1Change(1);
    EXPECT_EQ(sim.panel().Label2, "0,1 [v fali]");
    EXPECT_EQ(sim.state().sourceVelocity, 1.0);
    // Moving back to 0 does not bring the creation suffix back.
    sim.suwakv1Change(0);
    EXPECT_EQ(sim.panel().Label2, "0 [v fali]");
    EXPECT_EQ(sim.panel().Label4, "0 [V wave]");  // the other readout keeps its own

    // The frequency slider changes only its readout; the period waits for the next Start.
    const SimulationState before = sim.state();
    sim.suwakfChange(40);
    EXPECT_EQ(sim.panel().Label9, "2,00 [f0]");
    EXPECT_EQ(sim.state(), before);
}

}  // namespace
}  // namespace sonicle2
