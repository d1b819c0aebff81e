// What sound costs: one second of stereo from the generator, with all three sounds on.
#include <benchmark/benchmark.h>

#include "core/simulation.h"
#include "core/sound.h"

using namespace sonicle2;

namespace {

// 50 ticks of a run in which the received tone sounds from the first tick (both start at x = 5,
// receding) with every sound chosen.
void secondOfSound(benchmark::State& state) {
    Simulation sim;
    sim.setSourceVelocity(5);
    sim.setReceiverVelocity(2);
    sim.start(30, MotionOption::Receding);
    std::vector<TickSound> ticks;
    for (int i = 0; i < 50; ++i) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        ticks.push_back(tickSound(sim.state(), result, 30));
    }
    SoundGenerator generator;
    generator.setChoice({true, true, true});
    StereoSamples samples;
    for (auto _ : state) {
        samples.clear();
        for (const TickSound& tick : ticks)
            generator.renderTick(tick, samples);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["frames"] = static_cast<double>(samples.size() / 2);
}
BENCHMARK(secondOfSound)->Name("sound/1s")->Unit(benchmark::kMicrosecond);

}  // namespace
