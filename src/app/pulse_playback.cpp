#include "app/pulse_playback.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace sonicle2 {
namespace {

constexpr int kBytesPerFrame = 4;  // two 16-bit channels

}  // namespace

bool PulsePlayback::serverAnswers() {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr)
        return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "sonicle2");
    bool ready = false;
    if (context != nullptr &&
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            ready = state == PA_CONTEXT_READY;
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

void PulsePlayback::requested(pa_stream*, std::size_t bytes, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    playback->block_.clear();
    playback->fill_(static_cast<int>(bytes / kBytesPerFrame), playback->block_);
    playback->write(playback->block_);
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

// The server's settings changed: which is the default output now is asked for.
void PulsePlayback::serverChanged(pa_context* context, pa_subscription_event_type_t event,
                                  std::uint32_t, void* self) {
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER)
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

void PulsePlayback::write(const StereoSamples& samples) {
    if (!samples.empty() &&
        pa_stream_write(stream_, samples.data(), samples.size() * sizeof samples[0], nullptr, 0,
                        PA_SEEK_RELATIVE) < 0)
        failed_ = true;
}

// With the loop held: waits for a state the callbacks signal, or a failure.
bool PulsePlayback::waitFor(const std::function<bool()>& done) {
    while (!done()) {
        if (failed_)
            return false;
        pa_threaded_mainloop_wait(loop_);
    }
    return true;
}

bool PulsePlayback::open(double bufferSeconds, int requestFrames, Fill fill) {
    close(false);
    failed_ = false;
    outputChanged_ = false;
    outputKnown_ = false;
    output_.clear();
    fill_ = std::move(fill);
    block_.reserve(static_cast<std::size_t>(2 * bufferSeconds * kSoundSampleRate) + 2);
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
        ready = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
                waitFor([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
    }
    if (ready) {
        // The default output's name, and word of every change of it.
        pa_operation* asked =
            pa_context_get_server_info(context_, &PulsePlayback::firstOutputTold, this);
        ready = asked != nullptr && waitFor([this] { return outputKnown_; });
        if (asked != nullptr)
            pa_operation_unref(asked);
        pa_context_set_subscribe_callback(context_, &PulsePlayback::serverChanged, this);
        if (pa_operation* subscribed =
                pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(subscribed);
    }
    if (ready) {
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kSoundSampleRate, 2};
        stream_ = pa_stream_new(context_, "Doppler sound", &sampleFormat, nullptr);
        ready = stream_ != nullptr;
    }
    if (ready) {
        pa_stream_set_state_callback(stream_, &PulsePlayback::streamChanged, this);
        pa_stream_set_write_callback(stream_, &PulsePlayback::requested, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(std::lround(bufferSeconds * kSoundSampleRate)) *
                         kBytesPerFrame;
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
                waitFor([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; });
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!ready)
        close(false);
    return ready;
}

void PulsePlayback::holding(const std::function<void()>& f) {
    pa_threaded_mainloop_lock(loop_);
    f();
    pa_threaded_mainloop_unlock(loop_);
}

void PulsePlayback::close(bool drain) {
    if (loop_ == nullptr)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (drain && stream_ != nullptr && !failed_) {
        // Played out when the stream's latency reaches 0; the write callback is off meanwhile,
        // so nothing more is queued.
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        if (pa_operation* drained = pa_stream_drain(stream_, nullptr, nullptr)) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (pa_operation_get_state(drained) == PA_OPERATION_RUNNING && !failed_ &&
                   std::chrono::steady_clock::now() < until) {
                pa_threaded_mainloop_unlock(loop_);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                pa_threaded_mainloop_lock(loop_);
            }
            pa_operation_unref(drained);
        }
    }
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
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
