// A run recorded as the window makes it, for the tests of what a run measures and of its CSV:
// every tick with where the frame shows the two, and the run's measurements.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/run_measurements.h"
#include "model/simulation.h"

namespace sonicle2::testing {

inline constexpr int kTickLimit = 100'000;  // no run of the sliders' range lasts this long

struct TickRecord {
    TickResult result;
    std::int32_t sourceX;  // where the frame shows the two
    std::int32_t receiverX;
};

struct RecordedRun {
    int source = 0;
    int receiver = 0;
    int frequency = 20;
    double pulsePeriod = 0;
    std::vector<TickRecord> ticks;  // every tick of the run and of its resumes
    RunMeasurements measurements;
};

// A run as the window makes it: Start (a Yes to the opposite-signs question), each tick recorded,
// Resume after each end as many times as asked. Empty when Start is refused.
inline std::optional<RecordedRun> recordRun(int source, int receiver, int frequency,
                                            MotionOption option, int resumes = 0) {
    Simulation sim;
    sim.setSourceVelocity(source);
    sim.setReceiverVelocity(receiver);
    switch (sim.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities:
            return std::nullopt;
        case StartCheck::AskOppositeSigns:
            option = MotionOption::ApproachingAndReceding;
            break;
        case StartCheck::Go:
            break;
    }
    sim.start(frequency, option);
    std::optional<RecordedRun> run(std::in_place);
    run->source = source;
    run->receiver = receiver;
    run->frequency = frequency;
    run->pulsePeriod = sim.state().pulsePeriod;
    run->measurements.clear(option);
    while (isTicking(sim.controlState())) {
        if (run->ticks.size() >= kTickLimit) {
            ADD_FAILURE() << "the run did not end";
            break;
        }
        const TickResult result = sim.tick(SceneOutput::Skip);
        run->measurements.record(sim.state(), result, frequency);
        run->ticks.push_back({result, sim.state().sourceX, sim.state().receiverX});
        if (result.end.any() && resumes > 0) {
            --resumes;
            sim.resume();
        }
    }
    return run;
}

inline std::string describe(const RecordedRun& run, MotionOption option) {
    return "source " + std::to_string(run.source) + ", receiver " + std::to_string(run.receiver) +
           ", frequency " + std::to_string(run.frequency) + ", option " +
           std::to_string(static_cast<int>(option));
}

}  // namespace sonicle2::testing
