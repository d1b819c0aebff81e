// What the frequency graph adds to a tick: a session resumed to 10,000 pulses, each tick drawn as
// the window draws it and measured, with the graph window open and following, against the same
// ticks with it closed; and the graph's memory over a long session.
#include <benchmark/benchmark.h>

#include <fstream>

#include "app/frequency_graph_window.h"
#include "bench/window_pictures.h"
#include "model/run_measurements.h"
#include "model/simulation.h"

using namespace sonicle2;

namespace {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

// Both at rest at period 2.0, resumed after every end, until 10,000 pulses have been emitted.
void setUpLongSession(Simulation& sim, RunMeasurements& measurements) {
    sim.start(40, MotionOption::ApproachingAndReceding);
    measurements.clear(MotionOption::ApproachingAndReceding);
    while (sim.state().emittedCount < 10'000) {
        measurements.record(sim.state(), sim.tick(SceneOutput::Skip), 40);
        if (!isTicking(sim.controlState()))
            sim.resume();
    }
}

void tickMeasured(benchmark::State& state) {
    const bool graphOpen = state.range(0) != 0;
    Simulation sim;
    RunMeasurements measurements;
    setUpLongSession(sim, measurements);
    FrequencyGraphWindow graph(nullptr);
    if (graphOpen) {
        graph.show();
        graph.follow(measurements);
    }
    WindowPictures pictures;
    for (auto _ : state) {
        const TickResult result = sim.tick();
        pictures.show(result);
        measurements.record(sim.state(), result, 40);
        if (graphOpen)
            graph.follow(measurements);
        if (!isTicking(sim.controlState()))
            sim.resume();
    }
}
BENCHMARK(tickMeasured)->Name("tick/graph_closed")->Arg(0);
BENCHMARK(tickMeasured)->Name("tick/graph_open")->Arg(1);

// 100,000 ticks more of that session with the graph following: resident memory before and after.
void graphMemory(benchmark::State& state) {
    for (auto _ : state) {
        Simulation sim;
        RunMeasurements measurements;
        setUpLongSession(sim, measurements);
        FrequencyGraphWindow graph(nullptr);
        graph.show();
        for (int i = 0; i < 10'000; ++i) {
            measurements.record(sim.state(), sim.tick(SceneOutput::Skip), 40);
            graph.follow(measurements);
            if (!isTicking(sim.controlState()))
                sim.resume();
        }
        const long before = residentKiB();
        for (int i = 0; i < 100'000; ++i) {
            measurements.record(sim.state(), sim.tick(SceneOutput::Skip), 40);
            graph.follow(measurements);
            if (!isTicking(sim.controlState()))
                sim.resume();
        }
        state.counters["rss_growth_KiB"] = static_cast<double>(residentKiB() - before);
        state.counters["records"] = static_cast<double>(measurements.records().size());
    }
}
BENCHMARK(graphMemory)->Name("graph/100000ticks")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
