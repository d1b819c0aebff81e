#include "app/sound_output.h"

#include "app/pulse_playback.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace sonicle2 {
namespace {

using namespace std::chrono_literals;

// A heard position this far from where the count puts it (the server held up, its clock
// drifting against ours) starts the count afresh: the schedule moves once, not every block.
// An answer that took a few milliseconds is good to this; any answer to a tenth of a second.
constexpr double kResyncSeconds = 0.015;
constexpr double kResyncRoughlySeconds = 0.1;
constexpr double kRetrySeconds = 0.25;
// Without a server, whether one has come is asked this often; a server that fails to answer for
// this long greys the sound items (a restart of it does not).
constexpr double kProbeSeconds = 1.0;
constexpr double kGreyAfterSeconds = 1.0;
// The longest a server is waited for when asked whether it is there, or when a stream opens.
constexpr double kAnswerSeconds = 0.5;
constexpr auto kFirstWord = 100ms;     // the longest the window waits for the first word
constexpr double kLongestClose = 0.5;  // the longest a closing window waits for its tail
constexpr double kLongestTail = 1.0;   // the longest a tail is waited for otherwise
// The keeper writes on this often, to keep half a second ahead; a change of the sound (a click,
// a pitch, a choice, a stop) wakes it at once.
constexpr auto kTurn = 50ms;

// Whether a tick sounds otherwise than the one before: a click, a boom, or another pitch.
bool soundsOtherwise(const TickSound& tick, const TickSound& before) {
    return tick.emittedClick || tick.receivedClick || tick.boom ||
           tick.emittedHz != before.emittedHz || tick.receivedHz != before.receivedHz ||
           tick.beforePassHz != before.beforePassHz || tick.afterPassHz != before.afterPassHz;
}

double now() {
    return PulsePlayback::now();
}

}  // namespace

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {
    if (const char* stall = std::getenv("SONICLE2_TEST_STALL_MS"))
        stallMs_ = std::atoi(stall);
    thread_ = std::thread([this] { play(); });
    std::unique_lock lock(wakeLock_);
    woken_.wait_for(lock, kFirstWord, [this] { return deviceKnown_.load(); });
}

SoundOutput::~SoundOutput() {
    const double t = now();
    stream_.publishStop(t);
    stream_.publishChoice(t, {});
    quitting_ = true;
    wake();
    thread_.join();
}

SoundPlayer::Device SoundOutput::device() {
    return device_;
}

void SoundOutput::onDeviceChange(std::function<void()> changed) {
    deviceChanged_ = std::move(changed);
}

void SoundOutput::wake() {
    {
        std::lock_guard lock(wakeLock_);
        told_ = true;
    }
    woken_.notify_all();
}

// On the audio thread: until the frames publish something, or `longest` has passed.
void SoundOutput::waitForWord(std::chrono::milliseconds longest) {
    std::unique_lock lock(wakeLock_);
    woken_.wait_for(lock, longest, [this] { return told_; });
    told_ = false;
}

// The queue of changes may be full (an audio side held up for some 20 s): the latest choice and
// every stop reach the audio side all the same (sound/sound_stream.h).
void SoundOutput::setChoice(const SoundChoice& choice) {
    stream_.publishChoice(now(), choice);
    wake();
}

void SoundOutput::playTick(const TickSound& sound) {
    if (stallMs_ > 0 && ++ticks_ % 25 == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
    // A tick like the one before changes nothing that is written (sound/sound_stream.h).
    stream_.publishTick(now(), sound);
    if (soundsOtherwise(sound, lastTick_))
        wake();
    lastTick_ = sound;
}

void SoundOutput::stopFrames() {
    stream_.publishStop(now());
    lastTick_ = {};
    wake();
}

// On the audio thread: what it found of the server, told to the window on the window's thread.
void SoundOutput::setDevice(Device device) {
    const bool changed = device_.exchange(device) != device;
    {
        std::lock_guard lock(wakeLock_);
        deviceKnown_ = true;
    }
    woken_.notify_all();
    if (!changed)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (deviceChanged_)
                deviceChanged_();
        },
        Qt::QueuedConnection);
}

bool SoundOutput::write(PulsePlayback& playback, double t) {
    const std::optional<PulsePlayback::Position> position = playback.position(t);
    if (!position)
        return false;
    const double off = std::fabs(position->heardOrigin - heardOrigin_);
    if (!originKnown_ || off > kResyncRoughlySeconds ||
        (position->precise && off > kResyncSeconds)) {
        heardOrigin_ = position->heardOrigin;
        originKnown_ = true;
    }
    committed_ = std::max(committed_, position->committed);
    block_.clear();
    // A change at time t is heard at t + kReaction: the stream's frames stand for the moments
    // kReaction - kScheduleDelay before they are heard.
    const std::int64_t from =
        stream_.writeAhead(heardOrigin_ - (kReaction - SoundStream::kScheduleDelay), committed_,
                           committed_ + std::llround(kAheadSeconds * kSoundSampleRate), block_);
    playback.writeFrom(from, block_);
    return true;
}

void SoundOutput::closeAfter(PulsePlayback& playback, std::int64_t frame, double until) {
    for (;;) {
        bool heard = true;
        playback.holding([&] {
            const std::optional<PulsePlayback::Position> position = playback.position(now());
            // A frame's worth to spare: the count runs on from the server's last answer.
            heard = !position || position->heard >= frame + kSoundFramesPerTick;
        });
        if (heard || playback.failed() || now() > until)
            break;
        std::this_thread::sleep_for(5ms);
    }
    playback.close();
}

// The audio side's keeper: opens the stream when sound is wanted and a server answers, closes it
// (after its tail) when nothing is, and opens it again after a failure or a change of output.
// In between it writes the stream ahead, every kTurn and at once for a change of the sound.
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
            if ((!wanted && deviceKnown_ && device_ == Device::Plays) || t < retryAt) {
                waitForWord(wanted ? 10ms : 50ms);
                continue;
            }
            const PulsePlayback::Server answer =
                PulsePlayback::askServer(kAnswerSeconds, quitting_);
            bool opened = false;
            if (answer == PulsePlayback::Server::Answers && wanted) {
                stream_.startFromSilence();
                originKnown_ = false;
                committed_ = 0;
                opened = playback.open(kBufferSeconds, kBlockFrames, kAheadSeconds + 0.1,
                                       kAnswerSeconds);
            }
            if (answer != PulsePlayback::Server::Answers || (wanted && !opened)) {
                if (failingSince == 0)
                    failingSince = t;
                if (!deviceKnown_ || t - failingSince >= kGreyAfterSeconds)
                    setDevice(answer == PulsePlayback::Server::Absent ? Device::Missing
                                                                      : Device::NotAnswering);
                retryAt = now() + (wanted ? kRetrySeconds : kProbeSeconds);
                continue;
            }
            failingSince = 0;
            setDevice(Device::Plays);
            continue;
        }
        if (playback.failed()) {
            playback.close();
            retryAt = t + kRetrySeconds;
            continue;
        }
        // A new default output: the tones fall to 0 where they are playing, and the stream
        // opens again there.
        if (playback.outputChanged()) {
            std::int64_t quietFrom = 0;
            playback.holding([&] {
                if (const auto position = playback.position(t)) {
                    block_.clear();
                    const std::int64_t from = std::max(committed_, position->committed);
                    stream_.hush(from, block_);
                    playback.writeFrom(from, block_);
                    quietFrom = from + kSoundFadeFrames;
                }
            });
            closeAfter(playback, quietFrom, now() + kLongestTail);
            continue;
        }
        bool written = false;
        bool wanted = true;
        playback.holding([&] {
            written = write(playback, t);
            wanted = stream_.wanted();
        });
        if (quitting_ && t > quitBy) {
            playback.close();
            continue;
        }
        if (!wanted) {  // its last change fades out, then silence
            closeAfter(playback, stream_.lastChangeFrame() + kSoundFadeFrames,
                       quitting_ ? quitBy : now() + kLongestTail);
            continue;
        }
        waitForWord(written ? kTurn : 2ms);
    }
}

}  // namespace sonicle2
