// What sound costs: one second of stereo from the generator, with all three sounds on, as the
// trace tool writes it and as the window's audio thread makes it.
#include <benchmark/benchmark.h>

#include "model/simulation.h"
#include "sound/sound.h"
#include "sound/sound_stream.h"

using namespace sonicle2;

namespace {

// 50 ticks of a run in which the received tone sounds from the first tick (both start at x = 5,
// receding) with every sound chosen.
std::vector<TickSound> secondOfTicks() {
    Simulation sim;
    sim.setSourceVelocity(5);
    sim.setReceiverVelocity(2);
    sim.start(30, MotionOption::Receding);
    std::vector<TickSound> ticks;
    for (int i = 0; i < 50; ++i) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        ticks.push_back(tickSound(sim.state(), result, 30));
    }
    return ticks;
}

void secondOfSound(benchmark::State& state) {
    const std::vector<TickSound> ticks = secondOfTicks();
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

// The same second as the window plays it: 50 ticks published 20 ms apart, rendered in the audio
// thread's 100 blocks of 10 ms.
void secondOfWindowSound(benchmark::State& state) {
    const std::vector<TickSound> ticks = secondOfTicks();
    SoundStream stream;
    stream.publishChoice(0, {true, true, true});
    StereoSamples samples;
    double time = 1;
    for (auto _ : state) {
        samples.clear();
        for (const TickSound& tick : ticks) {
            stream.publishTick(time, tick);
            stream.render(time - SoundStream::kScheduleDelay, 480, samples);
            stream.render(time - SoundStream::kScheduleDelay + 0.01, 480, samples);
            time += 0.02;
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["frames"] = static_cast<double>(samples.size() / 2);
}
BENCHMARK(secondOfWindowSound)->Name("sound/window1s")->Unit(benchmark::kMicrosecond);

}  // namespace
