#include "app/pulse_playback.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace sonicle2 {
namespace {

constexpr int kBytesPerFrame = 4;  // two 16-bit channels
// An answer older than this: the server is held up, and nothing is written until it answers.
constexpr double kStaleSeconds = 0.25;
// Where the server has got to is asked this often, and counted on from the last answer.
constexpr double kAskEvery = 0.05;
// The server takes what it plays in pieces: what is about to go is left alone.
constexpr std::int64_t kSafetyFrames = 480;  // 10 ms
// An answer that took longer than this says too little about when it was true.
constexpr double kPreciseWait = 0.004;

std::uint32_t bytesOf(double seconds) {
    return static_cast<std::uint32_t>(std::lround(seconds * kSoundSampleRate)) * kBytesPerFrame;
}

}  // namespace

double PulsePlayback::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PulsePlayback::Server PulsePlayback::askServer(double timeoutSeconds,
                                               const std::atomic<bool>& giveUp) {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr)
        return Server::Absent;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "sonicle2");
    Server answer = Server::Absent;
    if (context != nullptr &&
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const double until = now() + timeoutSeconds;
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                answer = Server::Answers;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (giveUp || now() > until) {
                answer = Server::Silent;
                break;
            }
            // Never blocked for more than 20 ms, so that the time-out and giveUp hold.
            if (pa_mainloop_prepare(loop, 20'000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    if (context != nullptr)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer;
}

void PulsePlayback::contextChanged(pa_context* context, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        playback->failed_ = true;
    pa_threaded_mainloop_signal(playback->loop_, 0);
}

void PulsePlayback::streamChanged(pa_stream* stream, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        playback->failed_ = true;
    pa_threaded_mainloop_signal(playback->loop_, 0);
}

void PulsePlayback::timingTold(pa_stream*, int success, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    playback->timingAsked_ = false;
    if (success != 0) {
        playback->timingAt_ = now();
        playback->timingWait_ = playback->timingAt_ - playback->timingAskedAt_;
    }
}

std::string PulsePlayback::defaultOutputOf(const pa_server_info* info) {
    return info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
}

void PulsePlayback::firstOutputTold(pa_context*, const pa_server_info* info, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    playback->output_ = defaultOutputOf(info);
    playback->outputKnown_ = true;
    pa_threaded_mainloop_signal(playback->loop_, 0);
}

// The server's settings changed, or an output came or went: which is the default output now is
// asked for.
void PulsePlayback::serverChanged(pa_context* context, pa_subscription_event_type_t event,
                                  std::uint32_t, void* self) {
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility != PA_SUBSCRIPTION_EVENT_SERVER &&
        !(facility == PA_SUBSCRIPTION_EVENT_SINK && type != PA_SUBSCRIPTION_EVENT_CHANGE))
        return;
    if (pa_operation* asked =
            pa_context_get_server_info(context, &PulsePlayback::defaultOutputTold, self))
        pa_operation_unref(asked);
}

void PulsePlayback::defaultOutputTold(pa_context*, const pa_server_info* info, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    if (defaultOutputOf(info) != playback->output_)
        playback->outputChanged_ = true;
    pa_threaded_mainloop_signal(playback->loop_, 0);
}

std::optional<PulsePlayback::Position> PulsePlayback::position(double now) {
    if (!timingAsked_ && (timingAt_ < 0 || now - timingAskedAt_ >= kAskEvery)) {
        if (pa_operation* asked =
                pa_stream_update_timing_info(stream_, &PulsePlayback::timingTold, this)) {
            pa_operation_unref(asked);
            timingAsked_ = true;
            timingAskedAt_ = now;
        }
    }
    // An answer that took long (a server held up) says nothing sure of where it stands now.
    if (timingAt_ < 0 || now - timingAt_ > kStaleSeconds || timingWait_ > kStaleSeconds)
        return std::nullopt;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing == nullptr || timing->read_index_corrupt || timing->write_index_corrupt)
        return std::nullopt;
    // The server's count of bytes may run apart from ours (after it ran dry); what it has
    // taken is counted back from what is written, which both know.
    const std::int64_t taken =
        written_ - (timing->write_index - timing->read_index) / kBytesPerFrame;
    const std::int64_t sinking =
        std::llround(static_cast<double>(timing->sink_usec) * 1e-6 * kSoundSampleRate);
    const double since = timing->playing != 0 ? now - timingAt_ : 0;
    const auto onwards = static_cast<std::int64_t>(since * kSoundSampleRate);
    Position position;
    // Nothing is taken beyond what is written, unless the server ran dry; until it plays,
    // nothing is taken at all.
    position.committed = timing->playing != 0
                             ? std::min(taken + onwards + kSafetyFrames, std::max(written_, taken))
                             : taken;
    position.heard = taken - sinking + onwards;
    const double answeredAt = timingAt_ - timingWait_ / 2;
    position.heardOrigin = answeredAt - static_cast<double>(taken - sinking) / kSoundSampleRate;
    position.precise = timing->playing != 0 && timingWait_ <= kPreciseWait;
    return position;
}

void PulsePlayback::writeFrom(std::int64_t frame, const StereoSamples& samples) {
    if (samples.empty())
        return;
    const std::int64_t offset = (frame - written_) * kBytesPerFrame;
    if (pa_stream_write(stream_, samples.data(), samples.size() * sizeof samples[0], nullptr,
                        offset, PA_SEEK_RELATIVE) < 0)
        failed_ = true;
    written_ = frame + static_cast<std::int64_t>(samples.size() / 2);
}

// With the loop held: waits for a state the callbacks signal, a failure or the time-out.
bool PulsePlayback::waitFor(const std::function<bool()>& done, double until) {
    while (!done()) {
        if (failed_ || now() > until)
            return false;
        pa_threaded_mainloop_unlock(loop_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(loop_);
    }
    return true;
}

bool PulsePlayback::open(double bufferSeconds, int requestFrames, double mostSeconds,
                         double timeoutSeconds) {
    close();
    const double until = now() + timeoutSeconds;
    failed_ = false;
    outputChanged_ = false;
    outputKnown_ = false;
    output_.clear();
    written_ = 0;
    timingAsked_ = false;
    timingAt_ = -1;
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr)
        return false;
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    bool ready = false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "sonicle2");
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, &PulsePlayback::contextChanged, this);
        ready =
            pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
            waitFor([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, until);
    }
    if (ready) {
        // The default output's name, and word of every change of it and of the outputs.
        pa_operation* asked =
            pa_context_get_server_info(context_, &PulsePlayback::firstOutputTold, this);
        ready = asked != nullptr && waitFor([this] { return outputKnown_; }, until);
        if (asked != nullptr)
            pa_operation_unref(asked);
        pa_context_set_subscribe_callback(context_, &PulsePlayback::serverChanged, this);
        const auto events = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                                PA_SUBSCRIPTION_MASK_SINK);
        if (pa_operation* subscribed = pa_context_subscribe(context_, events, nullptr, nullptr))
            pa_operation_unref(subscribed);
    }
    if (ready) {
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kSoundSampleRate, 2};
        stream_ = pa_stream_new(context_, "Doppler sound", &sampleFormat, nullptr);
        ready = stream_ != nullptr;
    }
    if (ready) {
        pa_stream_set_state_callback(stream_, &PulsePlayback::streamChanged, this);
        // The server's latency follows tlength; what is written beyond it waits in the stream's
        // own buffer, where it can still be written over.
        pa_buffer_attr buffer;
        buffer.maxlength = 2 * bytesOf(mostSeconds);
        buffer.tlength = bytesOf(bufferSeconds);
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(requestFrames) * kBytesPerFrame;
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        // Held on the output it starts on (see above); without a default, wherever the server
        // puts it.
        const bool named = !output_.empty();
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                          (named ? PA_STREAM_DONT_MOVE : 0));
        ready = pa_stream_connect_playback(stream_, named ? output_.c_str() : nullptr, &buffer,
                                           flags, nullptr, nullptr) >= 0 &&
                waitFor([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; }, until);
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!ready)
        close();
    return ready;
}

void PulsePlayback::holding(const std::function<void()>& f) {
    pa_threaded_mainloop_lock(loop_);
    f();
    pa_threaded_mainloop_unlock(loop_);
}

void PulsePlayback::close() {
    if (loop_ == nullptr)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

}  // namespace sonicle2
