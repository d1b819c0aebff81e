// The pictures of whole runs, hashed at chosen ticks and checked against hashes recorded from the
// desktop build on x86: every target that builds the core and the renderer (software extended
// precision, aarch64, WebAssembly) must draw the same pixels for the same run and tick.
//   SONICLE2_RECORD_PICTURE_HASHES=1 writes the hashes anew (on x86 with the native long double).
#include "render/run_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/motion_option.h"
#include "model/pulse_charts.h"
#include "model/simulation.h"

namespace sonicle2 {
namespace {

const std::string kFixture = SONICLE2_RENDER_FIXTURES "/run_picture_hashes.txt";

struct Run {
    const char* name;
    int sourceVelocity;
    int receiverVelocity;
    int frequency;
    MotionOption option;
    std::vector<int> ticks;  // hashed after these ticks, in order; the run goes on past its end
};

const Run kRuns[] = {
    {"at-rest", 0, 0, 40, MotionOption::ApproachingAndReceding, {1, 2, 50, 200, 481}},
    {"passing", 5, -3, 30, MotionOption::ApproachingAndReceding, {1, 37, 150, 300, 452, 900}},
    {"approaching", 6, 6, 20, MotionOption::Approaching, {10, 120, 300, 493}},
    {"receding", -4, 6, 25, MotionOption::Receding, {3, 99, 250, 600}},
    {"source-faster", -6, -1, 33, MotionOption::Approaching, {1, 64, 256, 1000, 2500}},
};

// FNV-1a over the pixels' bytes, red, green and blue of each in turn.
std::uint64_t hashOf(const Picture& picture) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint32_t pixel : picture.pixels) {
        for (const int shift : {16, 8, 0}) {
            h ^= (pixel >> shift) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

// "name tick scene emitted received" for every hashed tick of every run.
std::vector<std::string> pictureHashes() {
    std::vector<std::string> lines;
    for (const Run& run : kRuns) {
        Simulation sim;
        sim.setSourceVelocity(run.sourceVelocity);
        sim.setReceiverVelocity(run.receiverVelocity);
        sim.start(run.frequency, run.option);
        RunPictures pictures;
        int tick = 0;
        for (const int hashedTick : run.ticks) {
            // Every frame covers the whole scene, so only the hashed ones need drawing.
            while (tick < hashedTick) {
                ++tick;
                const bool drawn = tick == hashedTick;
                pictures.show(sim.tick(drawn ? SceneOutput::Compose : SceneOutput::Skip));
            }
            std::ostringstream line;
            line << run.name << ' ' << tick << std::hex << ' ' << hashOf(pictures.scene) << ' '
                 << hashOf(pictures.emitted) << ' ' << hashOf(pictures.received);
            lines.push_back(line.str());
        }
    }
    return lines;
}

TEST(RunPictures, EveryTargetDrawsTheDesktopsPixels) {
    const std::vector<std::string> lines = pictureHashes();
    if (std::getenv("SONICLE2_RECORD_PICTURE_HASHES") != nullptr) {
        std::ofstream out(kFixture);
        for (const std::string& line : lines)
            out << line << '\n';
        GTEST_SKIP() << "recorded " << kFixture;
    }
    std::ifstream in(kFixture);
    ASSERT_TRUE(in) << "no recorded hashes at " << kFixture;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);)
        recorded.push_back(line);
    ASSERT_EQ(recorded.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], recorded[i]);
}

// The pictures are not all alike: a renderer that drew nothing, or only the background, would
// give the same hash at every tick.
TEST(RunPictures, TheHashedPicturesDiffer) {
    std::map<std::string, int> seen;
    for (const std::string& line : pictureHashes())
        ++seen[line.substr(line.find(' ', line.find(' ') + 1))];
    EXPECT_GT(seen.size(), 20u);
}

// The page's pictures are kept in the byte order a canvas takes (red, green, blue, alpha): the
// same colours in every pixel, the same charts changed in every frame, and a chart's mark for the
// row it already shows changes nothing.
TEST(RunPictures, TheCanvasByteOrderHoldsTheSameColours) {
    Simulation sim;
    sim.setSourceVelocity(5);
    sim.setReceiverVelocity(-3);
    sim.start(30, MotionOption::ApproachingAndReceding);
    RunPictures desktop;
    RunPictures canvas(PixelOrder::Rgba8);
    int emittedChanges = 0;
    int receivedChanges = 0;
    for (int tick = 1; tick <= 500; ++tick) {
        const TickResult result = sim.tick();
        const int emittedRow = result.emittedMarkRow;
        desktop.show(result);
        const RunPictures::ChartsChanged changed = canvas.show(result);
        emittedChanges += changed.emitted ? 1 : 0;
        receivedChanges += changed.received ? 1 : 0;
        EXPECT_EQ(changed.received, !result.arrivals.empty()) << "tick " << tick;
        if (changed.emitted) {
            EXPECT_TRUE(isOnChart(emittedRow)) << "tick " << tick;
        }
    }
    // A pulse period of 30 frames marks one row 30 times: one change for each.
    EXPECT_GT(emittedChanges, 10);
    EXPECT_LT(emittedChanges, 500 / 20);
    EXPECT_GT(receivedChanges, 10);
    for (const auto& [argb, rgba] : {std::pair{&desktop.scene, &canvas.scene},
                                     {&desktop.emitted, &canvas.emitted},
                                     {&desktop.received, &canvas.received}}) {
        ASSERT_EQ(argb->pixels.size(), rgba->pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < argb->pixels.size(); ++i) {
            const std::uint32_t a = argb->pixels[i];
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&rgba->pixels[i]);
            const std::uint32_t asArgb = std::uint32_t{bytes[3]} << 24 |
                                         std::uint32_t{bytes[0]} << 16 |
                                         std::uint32_t{bytes[1]} << 8 | bytes[2];
            differing += a != asArgb ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
}

// The received chart in a run of the faster-than-sound mode: each arrival's mark in its stream's
// shade (the pulses emitted before the pass darker), painted in the order they come, so that a
// row keeps the shade of its last mark; the pass as a tick at each edge on its row, which lies
// its time after the first arrival down the chart, or in the top row where it came before the
// chart's time began. With the mode off, one colour and no pass.
TEST(RunPictures, TheReceivedChartShowsTheTwoStreamsAndThePass) {
    struct Case {
        const char* name;
        bool supersonic;
        int source;
        int receiver;
        bool afterPassStreamArrives;
        // The pass comes rows before the first arrival: the pulse emitted last before it is
        // still on its way, behind the source.
        bool passAboveTheChart = false;
    };
    const Case cases[] = {
        {"mode off", false, 5, -3, true},
        {"mode on, slower than sound", true, 5, -3, true},
        {"Mach 1", true, 10, 0, true},
        {"Mach 1.5", true, 15, 0, true, true},
        {"Mach 2 to the left", true, -20, 0, true, true},
        // The receiver outruns every pulse emitted after the pass.
        {"both faster than sound, head on", true, 20, -12, false, true},
    };
    const auto pixel = [](const Picture& p, int x, int y) {
        return p.pixels[static_cast<std::size_t>(y) * p.width + x];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulation sim;
        sim.setSupersonic(c.supersonic);
        sim.setSourceVelocity(c.source);
        sim.setReceiverVelocity(c.receiver);
        sim.start(40, MotionOption::ApproachingAndReceding);
        RunPictures pictures;
        // The colour each row's marks leave, painted as the ticks come; the pass's row.
        std::vector<Rgb> rowColour(kChartHeight, kBlack);
        std::optional<double> passTime, firstArrival;
        std::optional<std::int32_t> passRow;
        std::map<PassStream, int> arrivals;
        for (int tick = 0; tick < 5000 && isTicking(sim.controlState()); ++tick) {
            const TickResult r = sim.tick(SceneOutput::Skip);
            pictures.show(r);
            EXPECT_EQ(r.showsStreams, c.supersonic);
            if (r.pass)
                passTime = r.frameTime;
            if (!firstArrival && !r.arrivals.empty())
                firstArrival = r.frameTime;
            if (r.passMarkRow) {
                EXPECT_FALSE(passRow) << "a second pass mark at tick " << tick;
                passRow = r.passMarkRow;
            }
            for (const Arrival& a : r.arrivals) {
                ++arrivals[a.stream];
                const Rgb shade = c.supersonic && a.stream == PassStream::EmittedBeforePass
                                      ? kReceivedBeforePassColour
                                      : kReceivedMarkColour;
                const std::int32_t row = receivedMarkRow(a.offset);
                for (const std::int32_t y : {row - 1, row})
                    if (y >= 0 && y < kChartHeight)
                        rowColour[static_cast<std::size_t>(y)] = shade;
            }
        }
        ASSERT_TRUE(passTime && firstArrival);
        EXPECT_GT(arrivals[PassStream::EmittedBeforePass], 0);
        EXPECT_EQ(arrivals[PassStream::EmittedAfterPass] > 0, c.afterPassStreamArrives);
        for (int y = 0; y < kChartHeight; ++y) {
            EXPECT_EQ(pixel(pictures.received, 25, y), pixelOf(rowColour[std::size_t(y)]))
                << "row " << y;
            // Between the marks and the edges' ticks nothing is ever drawn.
            EXPECT_EQ(pixel(pictures.received, 8, y), pixelOf(kBlack)) << "row " << y;
            EXPECT_EQ(pixel(pictures.received, 45, y), pixelOf(kBlack)) << "row " << y;
        }
        if (!c.supersonic) {
            EXPECT_FALSE(passRow);
            for (int y = 0; y < kChartHeight; ++y)
                EXPECT_EQ(pixel(pictures.received, 3, y), pixelOf(kBlack)) << "row " << y;
            continue;
        }
        ASSERT_TRUE(passRow);
        // Rounded to the nearest row, as the arrivals' marks are; a pass before the chart's top
        // row is marked in it, in view.
        const double chartScale = sim.state().chartScale;
        const double exactRow = 2 + (*passTime - *firstArrival) * chartScale;
        if (exactRow < 0.5)
            EXPECT_EQ(*passRow, 1);
        else
            EXPECT_LE(std::abs(*passRow - exactRow), 0.5);
        EXPECT_EQ(c.passAboveTheChart, exactRow < 0.5);
        for (int y = 0; y < kChartHeight; ++y) {
            const bool onPass = y == *passRow || y == *passRow - 1;
            const std::uint32_t expected = pixelOf(onPass ? kPassMarkColour : kBlack);
            for (const int x : {0, 7, 52, 59})
                EXPECT_EQ(pixel(pictures.received, x, y), expected) << "row " << y << " x " << x;
        }
    }
}

}  // namespace
}  // namespace sonicle2
