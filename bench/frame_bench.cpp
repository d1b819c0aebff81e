// What one frame costs the window: the core's tick and the renderer painting its shapes onto the
// scene and the charts, against the least a frame can cost.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <fstream>

#include "bench/window_pictures.h"
#include "model/geometry.h"
#include "model/simulation.h"

using namespace sonicle2;

namespace {

// A run with both movers at rest at the highest frequency (period 2.0), set to the moment at
// which emittedCount reaches n: 90 is about the most a run reaches before its chart fills, and
// beyond that it is a session resumed after the end, nearly every circle larger than the scene.
void setUpFrame(Simulation& sim, int n) {
    sim.start(40, MotionOption::ApproachingAndReceding);
    sim.state().simTime = n * sim.state().pulsePeriod + 0.05;
}

void floor(benchmark::State& state) {
    QImage scene(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QImage frame(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter p(&scene);
        p.drawImage(0, 0, frame);
    }
}
BENCHMARK(floor);

void frame(benchmark::State& state) {
    WindowPictures pictures;
    Simulation sim;
    setUpFrame(sim, static_cast<int>(state.range(0)));
    const double t = sim.state().simTime;
    for (auto _ : state) {
        sim.state().simTime = t;  // the same frame every time
        pictures.show(sim.tick());
    }
    state.counters["emittedCount"] = sim.state().emittedCount;
}
BENCHMARK(frame)->Arg(0)->Arg(30)->Arg(90)->Arg(1000)->Arg(10000);

void tick_core(benchmark::State& state) {
    Simulation sim;
    setUpFrame(sim, 90);
    const double t = sim.state().simTime;
    for (auto _ : state) {
        sim.state().simTime = t;
        benchmark::DoNotOptimize(sim.tick());
    }
}
BENCHMARK(tick_core)->Name("tick/core");

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;  // pages of 4 KiB
}

// 100,000 frames of a session resumed without end; resident memory is read after a warm-up of
// 10,000 frames and again at the end.
void endlessSession(benchmark::State& state) {
    for (auto _ : state) {
        WindowPictures pictures;
        Simulation sim;
        setUpFrame(sim, 0);
        for (int i = 0; i < 10'000; ++i)
            pictures.show(sim.tick());
        const long before = residentKiB();
        for (int i = 0; i < 100'000; ++i)
            pictures.show(sim.tick());
        state.counters["rss_growth_KiB"] = static_cast<double>(residentKiB() - before);
        state.counters["emittedCount"] = sim.state().emittedCount;
    }
}
BENCHMARK(endlessSession)
    ->Name("session/100000frames")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
