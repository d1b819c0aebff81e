// The whole headless sweep of the trace tool, as `sonicle2-trace --sweep --resumes 2` writes it:
// every combination of option, frequency and the two velocities, two resumes each; below the
// wave speed, and over the wider range of "Faster than sound" (ten times the combinations), which
// must stay under 2 s.
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        CountingOutput count;
        sonicle2::trace::traceSweep(2, supersonic, count);
        benchmark::DoNotOptimize(count.bytes);
    }
}

void sweep(benchmark::State& state) {
    sweepOver(state, false);
}
BENCHMARK(sweep)->Unit(benchmark::kMillisecond)->UseRealTime();

void supersonicSweep(benchmark::State& state) {
    sweepOver(state, true);
}
BENCHMARK(supersonicSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
