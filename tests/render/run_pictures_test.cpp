// The pictures of whole runs, hashed at chosen ticks and checked against hashes recorded from the
// desktop build on x86: every target that builds the core and the renderer (software extended
// precision, aarch64, WebAssembly) must draw the same pixels for the same run and tick.
//   SONICLE2_RECORD_PICTURE_HASHES=1 writes the hashes anew (on x86 with the native long double).
#include "render/run_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/motion_option.h"
#include "core/simulation.h"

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

}  // namespace
}  // namespace sonicle2
