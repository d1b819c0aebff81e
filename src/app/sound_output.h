// Plays the simulation's sound through the default output of the sound server: 48 kHz, 16-bit
// stereo. The frames only publish what they sound (core/sound_stream.h); a thread of its own
// asks the stream for a block whenever the server has room for one and hands it over, so a busy
// or late GUI thread is never heard. From a frame to its sound is kLatency: the stream's
// schedule delay and the server's buffer.
//
// The server may come and go: a stream that fails is opened again every quarter of a second,
// and a change of the default output moves the sound there. Whether there is an output at all
// is asked anew each time, and a change is told to the window.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "app/tools_module.h"
#include "core/sound_stream.h"

class QMediaDevices;

namespace sonicle2 {

class SoundOutput : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    // Blocks of 10 ms; 60 ms queued at the server, 20 ms of schedule: about 80 ms from a frame
    // to its sound, plus whatever the output device itself adds.
    static constexpr int kBlockFrames = 480;
    static constexpr double kBufferSeconds = 0.060;
    static constexpr double kLatency = kBufferSeconds + SoundStream::kScheduleDelay;

    // Asks the sound server once whether it is there (a few milliseconds), then starts the
    // audio thread.
    explicit SoundOutput(QObject* parent = nullptr);
    // What sounds fades out and is played to its end before the stream closes.
    ~SoundOutput() override;

    bool deviceAvailable() override;
    void setChoice(const SoundChoice& choice) override;
    void playTick(const TickSound& sound) override;
    void stopFrames() override;
    void onDeviceChange(std::function<void()> changed) override;

  private:
    void watchDevices();
    void publish(bool queued);
    void setAvailable(bool available);
    void play();  // the audio thread

    SoundStream stream_;
    std::thread thread_;
    std::atomic<bool> quitting_{false};
    std::atomic<bool> reopen_{false};     // the default output changed
    std::atomic<bool> available_{false};  // a sound server answers
    QMediaDevices* devices_ = nullptr;
    QByteArray defaultOutput_;
    std::function<void()> deviceChanged_;
    int stallMs_ = 0;  // SONICLE2_TEST_STALL_MS: every 25th tick holds the GUI thread this long
    int ticks_ = 0;
};

}  // namespace sonicle2
