// The sound file: the run's sound in a 16-bit stereo WAV, an existing file replaced, a file that
// cannot be made (or is the output's own) refused before the run, and none left behind by a
// failure during it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "model/simulation.h"
#include "sound/sound.h"
#include "trace/text_output.h"
#include "trace/trace_options.h"
#include "trace/trace_run.h"
#include "trace/trace_tool.h"
#include "trace_test_support.h"

namespace sonicle2::trace {
namespace {

using test_support::FailingOutput;
using test_support::joined;
using test_support::runTool;
using test_support::TextCollector;

// A fresh directory for files a test writes, removed with what it holds.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string name = testing::TempDir() + "sonicle2-trace-XXXXXX";
        path_ = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The run's sound made here directly: each tick's, as the window plays it, and a stop at each
// end of the run.
StereoSamples soundOfRun(const RunSettings& settings, int resumes, const SoundChoice& choice) {
    Simulation sim;
    sim.setSupersonic(settings.supersonic);
    sim.setSourceVelocity(settings.source);
    sim.setReceiverVelocity(settings.receiver);
    EXPECT_EQ(sim.checkStart(static_cast<MotionOption>(settings.option)), StartCheck::Go);
    sim.start(settings.frequency, static_cast<MotionOption>(settings.option));
    SoundGenerator generator;
    generator.setChoice(choice);
    RunSound runSound;
    StereoSamples all;
    StereoSamples piece;
    while (isTicking(sim.controlState())) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        piece.clear();
        generator.renderTick(runSound.next(sim.state(), result, settings.frequency), piece);
        all.insert(all.end(), piece.begin(), piece.end());
        if (!result.end.any())
            continue;
        piece.clear();
        generator.renderStop(piece);
        all.insert(all.end(), piece.begin(), piece.end());
        if (resumes-- > 0)
            sim.resume();
    }
    return all;
}

// The file is a 16-bit 48 kHz stereo PCM WAV holding exactly the run's sound, little endian; the
// JSON Lines are those of the run without it.
TEST(TraceTool, SoundFileHoldsTheRunsSound) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> soundArgs;
        RunSettings settings;
        int resumes;
        SoundChoice sounds;
    };
    const std::vector<Case> cases = {
        {{"--source", "5", "--receiver", "2", "--option", "1", "--resumes", "1"},
         {"--sound", "received,clicks"},
         {5, 2, 20, 1, true},
         1,
         {false, true, true}},
        {{"--source", "-6", "--receiver", "6", "--frequency", "40"},
         {},
         {-6, 6, 40, 2, true},
         0,
         {true, true, true}},
        // Faster than sound: the boom and both streams' tones.
        {{"--supersonic", "--source", "15", "--frequency", "30", "--resumes", "1"},
         {"--sound", "emitted,received,clicks"},
         {15, 0, 30, 2, true, true},
         1,
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args) + joined(c.soundArgs));
        const std::string path = directory.path() + "/run.wav";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), c.soundArgs.begin(), c.soundArgs.end());
        args.insert(args.end(), {"--wav", path});
        TextCollector withSound;
        const ToolOutcome outcome = runTool(args, withSound);
        ASSERT_EQ(outcome.status, 0) << outcome.message;
        EXPECT_EQ(outcome.message, "");
        TextCollector without;
        ASSERT_EQ(runTool(c.args, without).status, 0);
        EXPECT_EQ(withSound.text, without.text);
        EXPECT_EQ(directory.entries(), std::vector<std::string>{"run.wav"});

        const std::string wav = fileContents(path);
        const StereoSamples expected = soundOfRun(c.settings, c.resumes, c.sounds);
        const std::size_t dataBytes = 2 * expected.size();
        ASSERT_EQ(wav.size(), 44 + dataBytes);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(littleEndian(wav, 4, 4), 36 + dataBytes);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(littleEndian(wav, 16, 4), 16u);      // the format chunk's size
        EXPECT_EQ(littleEndian(wav, 20, 2), 1u);       // PCM
        EXPECT_EQ(littleEndian(wav, 22, 2), 2u);       // channels
        EXPECT_EQ(littleEndian(wav, 24, 4), 48000u);   // frames per second
        EXPECT_EQ(littleEndian(wav, 28, 4), 192000u);  // bytes per second
        EXPECT_EQ(littleEndian(wav, 32, 2), 4u);       // bytes per frame
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u);      // bits per sample
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(littleEndian(wav, 40, 4), dataBytes);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += static_cast<std::int16_t>(littleEndian(wav, 44 + 2 * i, 2)) != expected[i];
        EXPECT_EQ(differing, 0u);
    }

    // A refused run has no sound: the file holds the header alone.
    const std::string refused = directory.path() + "/refused.wav";
    TextCollector output;
    ASSERT_EQ(runTool({"--source", "3", "--receiver", "3", "--wav", refused}, output).status, 0);
    const std::string wav = fileContents(refused);
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(littleEndian(wav, 40, 4), 0u);
}

// An existing file is replaced whole and keeps its permissions; a symbolic link stays a link,
// and the file it names is replaced.
TEST(TraceTool, SoundFileReplacesAnExistingFile) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string file = directory.path() + "/old.wav";
    const std::string link = directory.path() + "/link.wav";
    std::ofstream(file) << "not a sound";
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    std::filesystem::create_symlink("old.wav", link);
    for (const std::string& path : {file, link}) {
        SCOPED_TRACE(path);
        TextCollector output;
        const ToolOutcome outcome =
            runTool({"--source", "5", "--receiver", "2", "--option", "1", "--wav", path}, output);
        ASSERT_EQ(outcome.status, 0) << outcome.message;
        EXPECT_EQ(fileContents(file).substr(0, 4), "RIFF");
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(directory.entries(), (std::vector<std::string>{"link.wav", "old.wav"}));
    }
}

// A sound file that cannot be made is refused at once, like a bad argument: status 2, one line
// with the reason, nothing on the output, nothing left behind. Which files are refused and why is
// ReplacingFile's concern (tests/platform); here a pipe stands for them.
TEST(TraceTool, UnwritableSoundFileIsRefusedBeforeTheRun) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string pipe = directory.path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TextCollector output;
    const ToolOutcome outcome = runTool({"--source", "5", "--wav", pipe}, output);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.message, "cannot write " + quotedForMessage(pipe) + ": not a regular file");
    EXPECT_EQ(output.text, "");
    EXPECT_EQ(directory.entries(), std::vector<std::string>{"pipe"});
}

// The sound file is never the file the output goes to (--wav x >x): the output would be replaced
// by the sound. Refused before the run, the output file untouched.
TEST(TraceTool, SoundFileIsNeverTheOutput) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string out = directory.path() + "/out.json";
    std::ofstream(out) << "kept";
    const int descriptor = ::open(out.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(descriptor, 0);
    FileOutput output(descriptor);
    const ToolOutcome outcome = runTool({"--source", "5", "--wav", out}, output);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.message,
              "cannot write " + quotedForMessage(out) + ": the same file as standard output");
    EXPECT_EQ(fileContents(out), "kept");
    EXPECT_EQ(directory.entries(), std::vector<std::string>{"out.json"});
    ::close(descriptor);
}

// A failure once the run is under way leaves no sound file, nor its temporary file, and says so.
TEST(TraceTool, FailureDuringTheRunLeavesNoSoundFile) {
    ScratchDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    const std::string path = directory.path() + "/run.wav";
    const std::string notWritten = "; " + quotedForMessage(path) + " not written";
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"disk full", [] { throw OutputFailed{ENOSPC}; },
         "cannot write the output: No space left on device" + notWritten},
        {"reader gone", [] { throw OutputFailed{EPIPE}; },
         "cannot write the output: Broken pipe" + notWritten},
        {"out of memory", [] { throw std::bad_alloc(); }, "out of memory" + notWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingOutput output(c.fail);
        const ToolOutcome outcome = runTool({"--resumes", "3", "--wav", path}, output);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(directory.entries(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace sonicle2::trace
