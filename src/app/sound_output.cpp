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

// Samples the sink has no room for now wait for the next tick rather than being cut off, which
// would jump the tones' phase (a click, and a wrong pitch). Only a queue grown past two ticks,
// the sound falling behind the frames, lets its oldest part go.
void SoundOutput::play(const StereoSamples& samples) {
    if (samples.empty())
        return;
    openSink();
    if (stream_ == nullptr)
        return;
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    constexpr std::size_t kMostWaiting = 2 * 2 * kSoundFramesPerTick;  // samples of two ticks
    if (waiting_.size() > kMostWaiting)
        waiting_.erase(waiting_.begin(), waiting_.end() - kMostWaiting);
    qint64 bytes = std::min<qint64>(static_cast<qint64>(waiting_.size()) * 2, sink_->bytesFree());
    bytes -= bytes % kBytesPerFrame;
    if (bytes <= 0)
        return;
    const qint64 written = stream_->write(reinterpret_cast<const char*>(waiting_.data()), bytes);
    if (written > 0)
        waiting_.erase(waiting_.begin(),
                       waiting_.begin() + (written - written % kBytesPerFrame) / 2);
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
    waiting_.clear();
}

}  // namespace sonicle2
