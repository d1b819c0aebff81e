// The whole headless sweep of the trace tool: every combination of option, frequency and the two
// velocities, two resumes each.
#include <benchmark/benchmark.h>

#include "trace/trace_run.h"

namespace {

void sweep(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        const auto count = [&bytes](std::string_view piece) { bytes += piece.size(); };
        for (int option = 0; option <= 2; ++option)
            for (int frequency = 20; frequency <= 40; ++frequency)
                for (int source = -6; source <= 6; ++source)
                    for (int receiver = -6; receiver <= 6; ++receiver)
                        sonicle2::trace::traceSweepLine({source, receiver, frequency, option, true},
                                                        2, count);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(sweep)->Unit(benchmark::kMillisecond);

}  // namespace
