// The window's sound as its audio thread makes it: blocks asked for on the device's schedule,
// from what the frames published with their times. It is the trace tool's file, sample for
// sample; a frame's sound comes a fixed delay after the frame, however the blocks fall and
// however late the frames; and the hand-over between the two threads loses nothing.
#include "sound/sound_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "model/simulation.h"
#include "sound/sound.h"
#include "sound/sound_queue.h"

namespace sonicle2 {
namespace {

constexpr double kBase = 1000;  // the clock's reading when the frames start

// The runs the window and the trace tool are compared on: one in which both tones sound from the
// first tick, with its clicks; and one faster than sound, silent until the boom, then both
// streams at once.
struct RunCase {
    const char* what;
    bool supersonic;
    int source;
    int receiver;
    MotionOption option;
    std::size_t ticks;  // at most
};
constexpr RunCase kRuns[] = {
    {"slower than sound", false, 5, 2, MotionOption::Receding, 300},
    {"Mach 1.5", true, -15, 0, MotionOption::ApproachingAndReceding, 1000},
};

std::vector<TickSound> runTicks(const RunCase& run) {
    Simulation sim;
    sim.setSupersonic(run.supersonic);
    sim.setSourceVelocity(run.source);
    sim.setReceiverVelocity(run.receiver);
    sim.start(30, run.option);
    RunSound runSound;
    std::vector<TickSound> ticks;
    while (isTicking(sim.controlState()) && ticks.size() < run.ticks) {
        const TickResult result = sim.tick(SceneOutput::Skip);
        ticks.push_back(runSound.next(sim.state(), result, 30));
    }
    const bool boom =
        std::any_of(ticks.begin(), ticks.end(), [](const TickSound& t) { return t.boom; });
    const bool bothStreams = std::any_of(ticks.begin(), ticks.end(), [](const TickSound& t) {
        return t.beforePassHz && t.afterPassHz;
    });
    EXPECT_EQ(boom && bothStreams, run.supersonic) << run.what;
    return ticks;
}

// Renders blocks of `blockFrames` from kBase on, as a device would ask for them: each block
// sees only what was published up to the moment it is asked for, which is its own time.
struct Published {
    double time;
    const TickSound* tick;  // null: a stop
};
StereoSamples play(const std::vector<Published>& events, const SoundChoice& choice, int blockFrames,
                   double seconds) {
    SoundStream stream;
    stream.publishChoice(kBase - 1, choice);
    StereoSamples out;
    std::size_t next = 0;
    const double blockSeconds = static_cast<double>(blockFrames) / kSoundSampleRate;
    for (int block = 0; block * blockSeconds < seconds; ++block) {
        const double blockTime = kBase + block * blockSeconds;
        for (; next < events.size() && events[next].time <= blockTime; ++next) {
            if (events[next].tick != nullptr)
                stream.publishTick(events[next].time, *events[next].tick);
            else
                stream.publishStop(events[next].time);
        }
        stream.render(blockTime, blockFrames, out);
    }
    return out;
}

// The window at its best (a tick every 20 ms, the run's end in the last one) plays exactly the
// samples the trace tool writes, kScheduleDelay later, whatever the device's block.
TEST(SoundStream, PlaysTheTraceToolsSamplesAFixedDelayAfterTheFrames) {
    for (const RunCase& run : kRuns) {
        SCOPED_TRACE(run.what);
        const std::vector<TickSound> ticks = runTicks(run);
        const SoundChoice all{true, true, true};
        SoundGenerator file;
        file.setChoice(all);
        StereoSamples expected;
        std::vector<Published> events;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            file.renderTick(ticks[k], expected);
            events.push_back(
                {kBase + static_cast<double>(k) * SoundStream::kFrameSeconds, &ticks[k]});
        }
        file.renderStop(expected);
        events.push_back({events.back().time, nullptr});  // the end comes in the last tick

        const auto delay = static_cast<std::size_t>(SoundStream::kScheduleDelay * kSoundSampleRate);
        for (const int blockFrames : {480, 441, 1024}) {
            SCOPED_TRACE(blockFrames);
            const StereoSamples played = play(events, all, blockFrames, ticks.size() * 0.02 + 0.2);
            ASSERT_GE(played.size(), 2 * delay + expected.size());
            for (std::size_t i = 0; i < played.size(); ++i) {
                const std::int16_t want =
                    i >= 2 * delay && i - 2 * delay < expected.size() ? expected[i - 2 * delay] : 0;
                ASSERT_EQ(played[i], want) << "sample " << i;
            }
        }
    }
}

// Writing half a second ahead and writing again from each change's frame on, as far as it has
// not gone to the speakers, the device ends up with exactly the samples of a stream that knew
// every change in time: the trace tool's, kScheduleDelay after the frames.
TEST(SoundStream, WritingAheadAndOverwritingGivesTheTraceToolsSamples) {
    for (const RunCase& run : kRuns) {
        SCOPED_TRACE(run.what);
        const std::vector<TickSound> ticks = runTicks(run);
        const SoundChoice all{true, true, true};
        SoundGenerator file;
        file.setChoice(all);
        StereoSamples expected;
        for (const TickSound& tick : ticks)
            file.renderTick(tick, expected);
        file.renderStop(expected);
        const auto delay = static_cast<std::size_t>(SoundStream::kScheduleDelay * kSoundSampleRate);

        struct Case {
            double every;  // s between the audio side's turns
            double ahead;  // s written beyond what has gone to the speakers
        };
        for (const Case& c : {Case{0.010, 0.5}, Case{0.023, 0.5}, Case{0.007, 0.1}}) {
            SCOPED_TRACE(testing::Message()
                         << "every " << c.every << " s, " << c.ahead << " s ahead");
            SoundStream stream;
            stream.publishChoice(kBase - 1, all);
            StereoSamples device;  // as the device's buffer holds it once every write has landed
            std::size_t next = 0;
            int rewrites = 0;
            const double seconds = static_cast<double>(ticks.size()) * 0.02 + 0.2;
            for (double turn = kBase; turn < kBase + seconds; turn += c.every) {
                for (; next <= ticks.size() && kBase + static_cast<double>(next) * 0.02 <= turn;
                     ++next) {
                    const double time =
                        kBase + static_cast<double>(std::min(next, ticks.size() - 1)) * 0.02;
                    if (next < ticks.size())
                        stream.publishTick(time, ticks[next]);
                    else
                        stream.publishStop(time);  // the end comes in the last tick
                }
                const auto committed = std::llround((turn - kBase) * kSoundSampleRate);
                StereoSamples block;
                const std::int64_t written = stream.written();
                const std::int64_t from = stream.writeAhead(
                    kBase, committed, committed + std::llround(c.ahead * kSoundSampleRate), block);
                ASSERT_GE(from, committed);
                rewrites += from < written;
                const auto at = static_cast<std::size_t>(2 * from);
                device.resize(std::max(device.size(), at + block.size()));
                std::copy(block.begin(), block.end(),
                          device.begin() + static_cast<std::ptrdiff_t>(at));
            }
            EXPECT_GE(rewrites, 10);  // every click and change of pitch is written over
            ASSERT_GE(device.size(), 2 * delay + expected.size());
            for (std::size_t i = 0; i < device.size(); ++i) {
                const std::int16_t want =
                    i >= 2 * delay && i - 2 * delay < expected.size() ? expected[i - 2 * delay] : 0;
                ASSERT_EQ(device[i], want) << "sample " << i;
            }
        }
    }
}

// An audio side held up for so long that the queue of changes fills: once it goes on, the sound
// still ends as the window shows, paused or with the tone turned off.
TEST(SoundStream, TheLatestChoiceAndEveryStopSurviveAFullQueue) {
    const TickSound tone{.emittedHz = 440, .receivedHz = 330.0};
    struct Case {
        const char* what;
        bool pause;
        bool wantedAfter;  // a tone still chosen keeps the device
    };
    for (const Case& c : {Case{"Pause", true, true}, Case{"tone off", false, false}}) {
        SCOPED_TRACE(c.what);
        SoundStream stream;
        stream.publishChoice(kBase, {true, false, false});
        StereoSamples out;
        stream.render(kBase, 960, out);
        double time = kBase;
        int refused = 0;
        for (int k = 0; k < 2000; ++k) {
            time += 0.02;
            refused += !stream.publishTick(time, tone);
        }
        EXPECT_GT(refused, 0);
        EXPECT_FALSE(c.pause ? stream.publishStop(time) : stream.publishChoice(time, {}));
        out.clear();
        stream.render(time + 1, kSoundSampleRate, out);
        for (std::size_t i = out.size() - 2 * 4800; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << "sample " << i << " of the last 100 ms";
        EXPECT_EQ(stream.wanted(), c.wantedAfter);
    }
}

// Frames 4 ms early or late, and one held up 150 ms as a busy GUI thread would: each click
// starts exactly kScheduleDelay after its frame, and the tones never fall silent in between.
TEST(SoundStream, LateFramesShiftNothingAndLeaveNoGap) {
    TickSound plain{.emittedHz = 440, .receivedHz = 330.0};
    TickSound click{
        .emittedHz = 440, .receivedHz = 330.0, .emittedClick = true, .receivedClick = true};
    std::vector<Published> events;
    double t = kBase;
    for (int k = 0; k < 100; ++k) {
        const double jitter = (k % 3 - 1) * 0.004;
        events.push_back({t + jitter, k % 7 == 0 ? &click : &plain});
        t += k == 50 ? 0.150 : 0.020;
    }
    events.push_back({t, nullptr});
    const double seconds = t - kBase + 0.2;

    const StereoSamples clicks = play(events, {false, false, true}, 480, seconds);
    std::vector<std::size_t> heard;
    for (std::size_t frame = 1; 2 * frame < clicks.size(); ++frame)
        if (clicks[2 * frame] != 0 && clicks[2 * frame - 2] == 0 &&
            (heard.empty() || frame - heard.back() > 200))
            heard.push_back(frame - 1);  // a click's window starts at 0
    std::vector<std::size_t> expected;
    for (const Published& e : events)
        if (e.tick == &click)
            expected.push_back(static_cast<std::size_t>(
                std::lround((e.time - kBase + SoundStream::kScheduleDelay) * kSoundSampleRate)));
    EXPECT_EQ(heard, expected);

    const StereoSamples tones = play(events, {true, true, false}, 480, seconds);
    const std::size_t first =
        static_cast<std::size_t>(SoundStream::kScheduleDelay * kSoundSampleRate);
    const std::size_t last = first + static_cast<std::size_t>((t - kBase) * kSoundSampleRate);
    for (std::size_t frame = first + kSoundFadeFrames; frame + 1 < last; ++frame)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_FALSE(tones[2 * frame + channel] == 0 && tones[2 * frame + 2 + channel] == 0)
                << "silence at frame " << frame << ", channel " << channel;
}

// A step publishes its tick and its stop at once: the frame still sounds for its 20 ms between
// the two fades. A device opened in the middle of a run starts from silence and fades the tones
// in, and plays none of the clicks that came before it.
TEST(SoundStream, StepSoundsItsFrameAndADeviceOpenedLateFadesIn) {
    const TickSound click{
        .emittedHz = 440, .receivedHz = 330.0, .emittedClick = true, .receivedClick = true};
    {
        SoundStream stream;
        stream.publishChoice(kBase, {true, false, false});
        stream.publishTick(kBase, click);
        stream.publishStop(kBase);
        StereoSamples out;
        stream.render(kBase, 4800, out);
        std::size_t sounding = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            sounding += out[i] != 0;
        EXPECT_GE(sounding, static_cast<std::size_t>(kSoundFramesPerTick));
        EXPECT_LE(sounding, static_cast<std::size_t>(kSoundFramesPerTick + kSoundFadeFrames));
        EXPECT_TRUE(stream.wanted());  // still chosen
    }
    {
        SoundStream stream;
        stream.publishChoice(kBase, {true, false, true});
        for (int k = 0; k < 50; ++k)
            stream.publishTick(kBase + k * 0.02, click);
        stream.catchUp(kBase + 0.5);
        stream.startFromSilence();
        StereoSamples out;
        stream.render(kBase + 0.5, 960, out);
        EXPECT_EQ(out[0], 0);
        for (std::size_t j = 0; j < kSoundFadeFrames; ++j)
            ASSERT_LE(std::abs(out[2 * j]), j * 0.3 * 32767 / kSoundFadeFrames + 0.5) << j;
    }
}

// One thread pushes, another takes: every item arrives, once, in order, and a full queue
// refuses rather than overwrites.
TEST(SoundStream, QueueHandsEveryItemOverInOrder) {
    SingleProducerQueue<int, 64> queue;
    constexpr int kItems = 100'000;
    std::thread producer([&] {
        for (int i = 0; i < kItems;) {
            if (queue.push(i))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    int expected = 0;
    int outOfOrder = 0;
    while (expected < kItems) {
        if (const int* item = queue.front()) {
            outOfOrder += *item != expected;
            queue.pop();
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(queue.front(), nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(64));
}

}  // namespace
}  // namespace sonicle2
