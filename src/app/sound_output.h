// Plays the simulation's sound through the default audio output: 48 kHz, 16-bit stereo, fed one
// tick at a time by the core's generator. At most a few ticks are queued, so a tick is heard
// within about 50 ms. Without an output device it plays nothing and says so.
#pragma once

#include <QObject>

#include "app/tools_module.h"
#include "core/sound.h"

class QAudioSink;
class QIODevice;

namespace sonicle2 {

class SoundOutput : public QObject, public SoundPlayer {
    Q_OBJECT
  public:
    explicit SoundOutput(QObject* parent = nullptr);
    ~SoundOutput() override;

    // Whether the machine has a sound output device (looked up once, when first asked).
    bool deviceAvailable() override;

    void setChoice(const SoundChoice& choice) override;
    const SoundChoice& choice() const { return generator_.choice(); }

    // The sound of one frame drawn.
    void playTick(const TickSound& sound) override;
    // The frames have stopped: the tones fade out.
    void stopFrames() override;

  private:
    void play(const StereoSamples& samples);
    void openSink();
    void closeSink();

    SoundGenerator generator_;
    StereoSamples samples_;
    StereoSamples waiting_;  // rendered, not yet taken by the sink
    QAudioSink* sink_ = nullptr;
    QIODevice* stream_ = nullptr;
    int available_ = -1;  // not yet looked up
};

}  // namespace sonicle2
