#include "app/sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace sonicle2 {
namespace {

constexpr int kBytesPerFrame = 4;  // two 16-bit channels
// 50 ms of room: the tick being played, the next, and half a tick for a late timer. What is
// queued is what delays a tick's sound.
constexpr int kBufferBytes = 5 * kSoundFramesPerTick / 2 * kBytesPerFrame;

}  // namespace

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {}

SoundOutput::~SoundOutput() {
    closeSink();
}

bool SoundOutput::deviceAvailable() {
    if (available_ < 0)
        available_ = QMediaDevices::defaultAudioOutput().isNull() ? 0 : 1;
    return available_ == 1;
}

void SoundOutput::setChoice(const SoundChoice& choice) {
    generator_.setChoice(choice);
    if (!choice.any())
        closeSink();
}

void SoundOutput::playTick(const TickSound& sound) {
    if (!generator_.choice().any() || !deviceAvailable())
        return;
    samples_.clear();
    generator_.renderTick(sound, samples_);
    play(samples_);
}

void SoundOutput::stopFrames() {
    if (sink_ == nullptr)
        return;
    samples_.clear();
    generator_.renderStop(samples_);
    play(samples_);
}

void SoundOutput::play(const StereoSamples& samples) {
    if (samples.empty())
        return;
    openSink();
    if (stream_ == nullptr)
        return;
    // What does not fit would only add delay: it is left out.
    const qint64 bytes =
        std::min<qint64>(static_cast<qint64>(samples.size()) * 2, sink_->bytesFree());
    if (bytes > 0)
        stream_->write(reinterpret_cast<const char*>(samples.data()),
                       bytes - bytes % kBytesPerFrame);
}

void SoundOutput::openSink() {
    if (sink_ != nullptr)
        return;
    QAudioFormat format;
    format.setSampleRate(kSoundSampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format))
        return;
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(kBufferBytes);
    stream_ = sink_->start();
}

void SoundOutput::closeSink() {
    if (sink_ == nullptr)
        return;
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
    stream_ = nullptr;
}

}  // namespace sonicle2
