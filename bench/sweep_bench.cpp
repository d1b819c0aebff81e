// The whole headless sweep of the trace tool: every combination of option, frequency and the two
// velocities, two resumes each; below the wave speed, and over the wider range of "Faster than
// sound" (ten times the combinations).
#include <benchmark/benchmark.h>

#include "model/slider_ranges.h"
#include "trace/trace_run.h"

namespace {

// Counts the bytes instead of writing them.
class CountingOutput final : public sonicle2::trace::TextOutput {
  public:
    void write(std::string_view text) override { bytes += text.size(); }
    void flush() override {}
    std::size_t bytes = 0;
};

void sweepOver(benchmark::State& state, bool supersonic) {
    const int low = sonicle2::velocityMin(supersonic);
    const int high = sonicle2::velocityMax(supersonic);
    for (auto _ : state) {
        CountingOutput count;
        for (int option = 0; option <= 2; ++option)
            for (int frequency = 20; frequency <= 40; ++frequency)
                for (int source = low; source <= high; ++source)
                    for (int receiver = low; receiver <= high; ++receiver)
                        sonicle2::trace::traceSweepLine(
                            {source, receiver, frequency, option, true, supersonic}, 2, count);
        benchmark::DoNotOptimize(count.bytes);
    }
}

void sweep(benchmark::State& state) {
    sweepOver(state, false);
}
BENCHMARK(sweep)->Unit(benchmark::kMillisecond);

// The bound: under 2 s natively.
void supersonicSweep(benchmark::State& state) {
    sweepOver(state, true);
}
BENCHMARK(supersonicSweep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
