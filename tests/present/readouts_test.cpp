#include "present/readouts.h"

#include <gtest/gtest.h>

#include <string>

#include "model/simulation.h"

namespace sonicle2 {
namespace {

TEST(Readouts, VelocityIsTheShortestTextOfTheFractionOfTheWaveSpeed) {
    const char* texts[] = {"-0.6", "-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0",
                           "0.1",  "0.2",  "0.3",  "0.4",  "0.5",  "0.6"};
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
    for (const Case& c : cases)
        EXPECT_EQ(frequencyReadout(c.position, "."), std::string(c.text) + " [f0]");
    EXPECT_EQ(frequencyReadout(21, ","), "1,03 [f0]");
}

// Faster than sound: M = |v| / c as the velocity readout writes numbers, and from M = 1 on the
// cone's half-angle asin(1 / M) in degrees.
TEST(Readouts, MachNumberAndTheConesHalfAngle) {
    struct Case {
        int position;
        const char* text;
    };
    const Case cases[] = {{0, "M = 0"},
                          {-6, "M = 0.6"},
                          {9, "M = 0.9"},
                          {10, "M = 1, cone 90.0°"},
                          {-12, "M = 1.2, cone 56.4°"},
                          {15, "M = 1.5, cone 41.8°"},
                          {17, "M = 1.7, cone 36.0°"},
                          {-20, "M = 2, cone 30.0°"}};
    for (const Case& c : cases)
        EXPECT_EQ(machReadout(c.position, 10.0, "."), c.text) << c.position;
    EXPECT_EQ(machReadout(15, 10.0, ","), "M = 1,5, cone 41,8°");
}

TEST(Readouts, TheCreationSuffixAndTheOneThatReplacesItAtTheFirstMove) {
    // A new simulation holds the sliders' starting positions: both velocities 0, the wave speed
    // 10. Until a slider first moves its readout carries the creation suffix.
    Simulation sim;
    EXPECT_EQ(sim.state().waveSpeed, 10.0);
    EXPECT_EQ(sim.state().sourceVelocity, 0.0);
    EXPECT_EQ(sim.state().receiverVelocity, 0.0);
    EXPECT_EQ(velocityReadout(0, sim.state().waveSpeed, kSuffixAtCreation, ","), "0 [V wave]");
    EXPECT_EQ(frequencyReadout(20, ","), "1,00 [f0]");

    sim.setSourceVelocity(1);
    EXPECT_EQ(sim.state().sourceVelocity, 1.0);
    EXPECT_EQ(sim.state().receiverVelocity, 0.0);  // the other slider keeps its own
    EXPECT_EQ(velocityReadout(1, sim.state().waveSpeed, kSuffixAfterChange, ","), "0,1 [v fali]");
    EXPECT_EQ(velocityReadout(0, sim.state().waveSpeed, kSuffixAfterChange, ","), "0 [v fali]");
    EXPECT_EQ(frequencyReadout(40, ","), "2,00 [f0]");
}

TEST(Readouts, AnySeparatorTakesThePlaceOfThePoint) {
    // A regional separator may be more than one byte long, or more than one character.
    EXPECT_EQ(velocityReadout(-6, 10.0, kSuffixAfterChange, "\u066b"), "-0\u066b6 [v fali]");
    EXPECT_EQ(frequencyReadout(30, " dot "), "1 dot 33 [f0]");
    EXPECT_EQ(velocityReadout(4, 10.0, "", ""), "04");
}

}  // namespace
}  // namespace sonicle2
