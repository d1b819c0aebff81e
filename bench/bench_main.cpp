// Runs the benchmarks inside a Qt application on the offscreen platform, with the window
// layer's pixel settings. The report's context names the build type and its compiler flags:
// the same code can differ by several times between them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/pixel_sizes.h"

int main(int argc, char** argv) {
    sonicle2::fixPixelSizes();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("build type", SONICLE2_BUILD_TYPE);
    benchmark::AddCustomContext("compiler flags", SONICLE2_CXX_FLAGS);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
