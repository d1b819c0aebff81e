#include "app/sound_output.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace sonicle2 {
namespace {

using namespace std::chrono_literals;

constexpr int kBytesPerFrame = 4;  // two 16-bit channels
constexpr double kBlockSeconds = static_cast<double>(SoundOutput::kBlockFrames) / kSoundSampleRate;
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

std::uint32_t bytesOf(double seconds) {
    return static_cast<std::uint32_t>(std::lround(seconds * kSoundSampleRate)) * kBytesPerFrame;
}

pa_simple* openDefaultOutput() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kSoundSampleRate, 2};
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = bytesOf(SoundOutput::kBufferSeconds);
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = SoundOutput::kBlockFrames * kBytesPerFrame;
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    return pa_simple_new(nullptr, "sonicle2", PA_STREAM_PLAYBACK, nullptr, "Doppler sound", &spec,
                         nullptr, &buffer, nullptr);
}

// Whether a sound server answers, without starting one: a stream is opened only where one does.
bool serverAnswers() {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr)
        return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "sonicle2");
    bool ready = false;
    if (context != nullptr &&
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                ready = true;
            if (ready || !PA_CONTEXT_IS_GOOD(state) || pa_mainloop_iterate(loop, 1, nullptr) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    if (context != nullptr)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return ready;
}

void closeOutput(pa_simple*& device, bool drain) {
    if (drain)
        pa_simple_drain(device, nullptr);
    pa_simple_free(device);
    device = nullptr;
}

}  // namespace

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {
    if (const char* stall = std::getenv("SONICLE2_TEST_STALL_MS"))
        stallMs_ = std::atoi(stall);
    available_ = serverAnswers();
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

// The audio thread. Each block stands for the moment `base` + its place in the stream; the
// first blocks fill the server's buffer at once, so `base` starts that buffer's length back.
// A write returns when the server has room for the next block: the server sets the pace.
void SoundOutput::play() {
    pa_simple* device = nullptr;
    StereoSamples block;
    block.reserve(2 * (kBlockFrames + kSoundFadeFrames));
    double base = 0;
    long long blocks = 0;
    double retryAt = 0;
    double failingSince = 0;  // the server has not answered since
    double quitBy = 0;
    for (;;) {
        const double t = now();
        if (quitting_ && quitBy == 0)
            quitBy = t + kLongestClose;
        if (device == nullptr) {
            stream_.catchUp(t);
            if (quitting_)
                return;
            const bool wanted = stream_.wanted();
            if ((!wanted && available_) || t < retryAt) {
                std::this_thread::sleep_for(wanted ? 10ms : 50ms);
                continue;
            }
            const bool answers = serverAnswers();
            if (answers && wanted)
                device = openDefaultOutput();
            if (!answers || (wanted && device == nullptr)) {
                if (failingSince == 0)
                    failingSince = t;
                if (t - failingSince >= kGreyAfterSeconds)
                    setAvailable(false);
                retryAt = t + (wanted ? kRetrySeconds : kProbeSeconds);
                continue;
            }
            failingSince = 0;
            setAvailable(true);
            if (device == nullptr)
                continue;
            reopen_ = false;
            stream_.startFromSilence();
            base = now() - kBufferSeconds;
            blocks = 0;
        }
        block.clear();
        const bool moving = reopen_.exchange(false);
        if (moving)
            stream_.renderHush(block);  // the tones fall to 0 where they were playing
        else
            stream_.render(base + static_cast<double>(blocks++) * kBlockSeconds, kBlockFrames,
                           block);
        if (!block.empty() &&
            pa_simple_write(device, block.data(), block.size() * sizeof block[0], nullptr) < 0) {
            closeOutput(device, false);
            retryAt = now() + kRetrySeconds;
            continue;
        }
        const double lag = now() - (base + static_cast<double>(blocks) * kBlockSeconds);
        if (std::fabs(lag) > kResyncSeconds)
            base += lag;
        if (moving || !stream_.wanted() || (quitting_ && now() > quitBy))
            closeOutput(device, true);
    }
}

}  // namespace sonicle2
