#include "app/sound_output.h"

#include "app/pulse_playback.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace sonicle2 {
namespace {

using namespace std::chrono_literals;

// A block whose turn comes this far from where the clock puts it (the server held up, a drift
// of its clock against ours) starts the count afresh: the schedule moves once, not every block.
constexpr double kResyncSeconds = 0.015;
constexpr double kRetrySeconds = 0.25;
// Without a server, whether one has come is asked this often; a server that fails to answer for
// this long greys the sound items (a restart of it does not).
constexpr double kProbeSeconds = 1.0;
constexpr double kGreyAfterSeconds = 1.0;
constexpr double kLongestClose = 0.5;  // the longest a closing window waits for its tail

// Seconds on the clock both threads share.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {
    if (const char* stall = std::getenv("SONICLE2_TEST_STALL_MS"))
        stallMs_ = std::atoi(stall);
    available_ = PulsePlayback::serverAnswers();
    watchDevices();
    thread_ = std::thread([this] { play(); });
}

SoundOutput::~SoundOutput() {
    const double t = now();
    publish(stream_.publishStop(t));
    publish(stream_.publishChoice(t, {}));
    quitting_ = true;
    thread_.join();
}

void SoundOutput::watchDevices() {
    devices_ = new QMediaDevices(this);
    defaultOutput_ = QMediaDevices::defaultAudioOutput().id();
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, [this] {
        const QByteArray output = QMediaDevices::defaultAudioOutput().id();
        if (output != defaultOutput_) {
            defaultOutput_ = output;
            reopen_ = true;
        }
        if (deviceChanged_)
            deviceChanged_();
    });
}

bool SoundOutput::deviceAvailable() {
    return available_;
}

void SoundOutput::onDeviceChange(std::function<void()> changed) {
    deviceChanged_ = std::move(changed);
}

void SoundOutput::setChoice(const SoundChoice& choice) {
    publish(stream_.publishChoice(now(), choice));
}

void SoundOutput::playTick(const TickSound& sound) {
    if (stallMs_ > 0 && ++ticks_ % 25 == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
    publish(stream_.publishTick(now(), sound));
}

void SoundOutput::stopFrames() {
    publish(stream_.publishStop(now()));
}

// On the audio thread: what it found of the server, told to the window on the window's thread.
void SoundOutput::setAvailable(bool available) {
    if (available_.exchange(available) == available)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (deviceChanged_)
                deviceChanged_();
        },
        Qt::QueuedConnection);
}

// Only an audio thread that has stopped for some 20 s fills the queue.
void SoundOutput::publish(bool queued) {
    static bool told = false;
    if (!queued && !told) {
        std::fprintf(stderr, "sonicle2: the sound has fallen behind; changes are lost\n");
        told = true;
    }
}

// The sound server asks for samples on its connection's thread; each request stands for the
// moment it comes, counted on from the first one in the stream's own frames, so that a frame's
// sound keeps its place to the sample. A request that comes this far from where the count puts
// it (the server held up, its clock drifting against ours) starts the count afresh.
void SoundOutput::fill(int frames, StereoSamples& out) {
    const double t = now();
    double blockTime = base_ + static_cast<double>(framesAsked_) / kSoundSampleRate;
    if (framesAsked_ == 0 || std::fabs(t - blockTime) > kResyncSeconds) {
        base_ = t - static_cast<double>(framesAsked_) / kSoundSampleRate;
        blockTime = t;
    }
    if (hushed_)
        out.resize(out.size() + 2 * static_cast<std::size_t>(frames), 0);
    else
        stream_.render(blockTime, frames, out);
    framesAsked_ += frames;
}

// The audio side's keeper: opens the stream when sound is wanted and a server answers, closes it
// (after its tail) when nothing is, and opens it again after a failure or a change of output.
void SoundOutput::play() {
    PulsePlayback playback;
    double retryAt = 0;
    double failingSince = 0;  // the server has not answered since
    double quitBy = 0;
    for (;;) {
        const double t = now();
        if (quitting_ && quitBy == 0)
            quitBy = t + kLongestClose;
        if (!playback.isOpen()) {
            stream_.catchUp(t);
            if (quitting_)
                return;
            const bool wanted = stream_.wanted();
            if ((!wanted && available_) || t < retryAt) {
                std::this_thread::sleep_for(wanted ? 10ms : 50ms);
                continue;
            }
            const bool answers = PulsePlayback::serverAnswers();
            bool opened = false;
            if (answers && wanted) {
                stream_.startFromSilence();
                hushed_ = false;
                framesAsked_ = 0;
                opened =
                    playback.open(kBufferSeconds, kBlockFrames,
                                  [this](int frames, StereoSamples& out) { fill(frames, out); });
            }
            if (!answers || (wanted && !opened)) {
                if (failingSince == 0)
                    failingSince = t;
                if (t - failingSince >= kGreyAfterSeconds)
                    setAvailable(false);
                retryAt = t + (wanted ? kRetrySeconds : kProbeSeconds);
                continue;
            }
            failingSince = 0;
            setAvailable(true);
            reopen_ = false;
            continue;
        }
        if (playback.failed()) {
            playback.close(false);
            retryAt = t + kRetrySeconds;
            continue;
        }
        bool wanted = true;
        // A new default output, told by Qt or by the server itself.
        const bool moving = reopen_.exchange(false) || playback.outputChanged();
        playback.holding([&] {
            if (moving) {  // the tones fall to 0 where they were playing
                StereoSamples tail;
                stream_.renderHush(tail);
                playback.write(tail);
                hushed_ = true;
            }
            wanted = stream_.wanted();
        });
        if (moving || !wanted || (quitting_ && t > quitBy)) {
            playback.close(true);
            continue;
        }
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace sonicle2
