// Plays the simulation's sound through the default output of the sound server: 48 kHz, 16-bit
// stereo. The frames only publish what they sound (sound/sound_stream.h); a thread of the audio
// side's own writes the stream half a second ahead of what is heard (app/pulse_playback.h), and
// when a change comes writes again from the change's frame on. So neither a busy GUI thread nor
// a whole process held up for a moment is ever heard. A change is heard kReaction after its
// frame, the output device's own delay aside.
//
// The keeper thread opens the stream while sound is wanted and a server answers, and closes it
// once its tail has played. The server may come and go: a stream that fails is opened again
// every quarter of a second, and a change of the default output moves the sound there, fading
// out and in. Whether a server answers is asked on that thread, never for long, and a change is
// told to the window.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "app/tools_module.h"
#include "sound/sound_stream.h"

namespace sonicle2 {

class PulsePlayback;

class SoundOutput : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    // The server is asked for 20 ms at a time with 70 ms queued, which sets its own latency;
    // half a second is written beyond that, and a change is heard 80 ms after its frame.
    static constexpr int kBlockFrames = 960;
    static constexpr double kBufferSeconds = 0.070;
    static constexpr double kAheadSeconds = 0.5;
    static constexpr double kReaction = 0.080;

    // Starts the keeper thread and waits a moment for its first word of the sound server.
    explicit SoundOutput(QObject* parent = nullptr);
    // What sounds fades out and is played to its end before the stream closes.
    ~SoundOutput() override;

    Device device() override;
    void setChoice(const SoundChoice& choice) override;
    void playTick(const TickSound& sound) override;
    void stopFrames() override;
    void onDeviceChange(std::function<void()> changed) override;

  private:
    void wake();
    void waitForWord(std::chrono::milliseconds longest);
    void setDevice(Device device);
    void play();  // the audio side's own thread
    // With the stream held: brings what is written up to date; false when the server has not
    // answered lately.
    bool write(PulsePlayback& playback, double now);
    // Waits until frame `frame` has been heard (at most until `until`), then closes.
    void closeAfter(PulsePlayback& playback, std::int64_t frame, double until);

    SoundStream stream_;
    std::thread thread_;
    std::mutex wakeLock_;
    std::condition_variable woken_;
    bool told_ = false;  // with wakeLock_: the frames published something
    std::atomic<bool> quitting_{false};
    // What the keeper found of the sound server; until its first word, that it does not answer.
    std::atomic<Device> device_{Device::NotAnswering};
    std::atomic<bool> deviceKnown_{false};
    // The audio thread's own: frame n of the stream is heard at heardOrigin_ + n / rate.
    double heardOrigin_ = 0;
    bool originKnown_ = false;
    std::int64_t committed_ = 0;
    StereoSamples block_;
    std::function<void()> deviceChanged_;
    int stallMs_ = 0;  // SONICLE2_TEST_STALL_MS: every 25th tick holds the GUI thread this long
    int ticks_ = 0;
    TickSound lastTick_;  // the last one published since Start or the last stop
};

}  // namespace sonicle2
