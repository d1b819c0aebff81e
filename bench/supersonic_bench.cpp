// What faster than sound costs a frame, against today's fastest run (both movers at 0.6 of the
// wave speed): the core's tick and the renderer painting the scene and the charts, and the
// sound each frame makes. The bound we hold to: a frame at Mach 2 costs at most 1.5 times a frame
// of today's fastest run.
//
// Two measures of a frame:
//  - run: every frame of the whole run, one after the other (a run in any order, sliders at
//    rest), the mean per frame;
//  - last: the run's last frame again and again, the one with the most pulses on screen (at
//    Mach 2 every pulse of the run is on the scene).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/window_pictures.h"
#include "model/simulation.h"
#include "sound/sound.h"

using namespace sonicle2;

namespace {

struct Fastest {
    bool supersonic;
    int source;
    int receiver;
};
// Today's fastest run: the two head on at 0.6 c each, the highest frequency; and a source at
// Mach 2 passing a receiver at rest, the mode on.
constexpr Fastest kToday{false, 6, -6};
constexpr Fastest kMach2{true, 20, 0};
constexpr int kFrequency = 40;

void startRun(Simulation& sim, const Fastest& run) {
    sim.setSupersonic(run.supersonic);
    sim.setSourceVelocity(run.source);
    sim.setReceiverVelocity(run.receiver);
    sim.start(kFrequency, MotionOption::ApproachingAndReceding);
}

// The simTime of the run's last frame.
double lastFrameTime(const Fastest& run) {
    Simulation sim;
    startRun(sim, run);
    double last = 0;
    while (isTicking(sim.controlState())) {
        last = sim.state().simTime;
        sim.tick(SceneOutput::Skip);
    }
    return last;
}

void wholeRun(benchmark::State& state, const Fastest& run) {
    double frames = 0;
    for (auto _ : state) {
        WindowPictures pictures;
        Simulation sim;
        startRun(sim, run);
        while (isTicking(sim.controlState())) {
            pictures.show(sim.tick());
            ++frames;
        }
    }
    // Processor time per frame.
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void lastFrame(benchmark::State& state, const Fastest& run) {
    const double t = lastFrameTime(run);
    WindowPictures pictures;
    Simulation sim;
    startRun(sim, run);
    // Every frame up to the last, so that the arrivals stand as they do then.
    while (sim.state().simTime < t)
        sim.tick(SceneOutput::Skip);
    const SimulationState at = sim.state();
    for (auto _ : state) {
        sim.state() = at;  // the same frame every time
        pictures.show(sim.tick());
    }
    state.counters["pulses"] = at.emittedCount + 1;
}

// Each frame's sound as the trace tool writes it: the frame's 20 ms, every sound chosen.
void soundOfRun(benchmark::State& state, const Fastest& run) {
    std::vector<TickSound> ticks;
    Simulation sim;
    startRun(sim, run);
    RunSound runSound;
    while (isTicking(sim.controlState())) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        ticks.push_back(runSound.next(sim.state(), result, kFrequency));
    }
    SoundGenerator generator;
    generator.setChoice({true, true, true});
    StereoSamples samples;
    for (auto _ : state) {
        for (const TickSound& tick : ticks) {
            samples.clear();
            generator.renderTick(tick, samples);
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(ticks.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kIsIterationInvariant |
                               benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(wholeRun, today_fastest, kToday)->Name("supersonic/run/today_fastest");
BENCHMARK_CAPTURE(wholeRun, mach2, kMach2)->Name("supersonic/run/mach2");
BENCHMARK_CAPTURE(lastFrame, today_fastest, kToday)->Name("supersonic/last/today_fastest");
BENCHMARK_CAPTURE(lastFrame, mach2, kMach2)->Name("supersonic/last/mach2");
BENCHMARK_CAPTURE(soundOfRun, today_fastest, kToday)->Name("supersonic/sound/today_fastest");
BENCHMARK_CAPTURE(soundOfRun, mach2, kMach2)->Name("supersonic/sound/mach2");
