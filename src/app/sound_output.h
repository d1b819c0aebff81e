// Plays the simulation's sound through the default output of the sound server: 48 kHz, 16-bit
// stereo. The frames only publish what they sound (sound/sound_stream.h); the server asks for
// samples on its connection's own thread (app/pulse_playback.h), which renders them from the
// stream, so a busy or late GUI thread is never heard. From a frame to its sound is kLatency:
// the stream's schedule delay and the server's buffer (measured with a null sink: 50 to 60 ms
// at the server, so 80 to 90 ms in all).
//
// A keeper thread opens the stream while sound is wanted and a server answers, and closes it
// once its tail has played. The server may come and go: a stream that fails is opened again
// every quarter of a second, and a change of the default output (QMediaDevices) moves the sound
// there, fading out and in. Whether a server answers is asked by this side itself, and a
// change is told to the window.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "app/tools_module.h"
#include "sound/sound_stream.h"

class QMediaDevices;

namespace sonicle2 {

class SoundOutput : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    // Asked for 20 ms at a time, 70 ms queued at the server, 30 ms of schedule: at most about
    // 100 ms from a frame to its sound, output device included.
    static constexpr int kBlockFrames = 960;
    static constexpr double kBufferSeconds = 0.070;
    static constexpr double kLatency = kBufferSeconds + SoundStream::kScheduleDelay;

    // Asks the sound server once whether it is there (a few milliseconds), then starts the
    // keeper thread.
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
    void play();                                // the audio side's own thread
    void fill(int frames, StereoSamples& out);  // on the server connection's thread

    SoundStream stream_;
    std::thread thread_;
    std::atomic<bool> quitting_{false};
    std::atomic<bool> reopen_{false};     // the default output changed
    std::atomic<bool> available_{false};  // a sound server answers
    // The stream's count, on the server connection's thread (or with it held).
    double base_ = 0;
    long long framesAsked_ = 0;
    bool hushed_ = false;  // moving to another output: only silence until it closes
    QMediaDevices* devices_ = nullptr;
    QByteArray defaultOutput_;
    std::function<void()> deviceChanged_;
    int stallMs_ = 0;  // SONICLE2_TEST_STALL_MS: every 25th tick holds the GUI thread this long
    int ticks_ = 0;
};

}  // namespace sonicle2
