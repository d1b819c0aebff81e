// The whole headless sweep of the trace tool: every combination of option, frequency and the two
// velocities, two resumes each.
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

void sweep(benchmark::State& state) {
    for (auto _ : state) {
        CountingOutput count;
        for (int option = 0; option <= 2; ++option)
            for (int frequency = 20; frequency <= 40; ++frequency)
                for (int source = -6; source <= 6; ++source)
                    for (int receiver = -6; receiver <= 6; ++receiver)
                        sonicle2::trace::traceSweepLine({source, receiver, frequency, option, true},
                                                        2, count);
        benchmark::DoNotOptimize(count.bytes);
    }
}
BENCHMARK(sweep)->Unit(benchmark::kMillisecond);

}  // namespace
