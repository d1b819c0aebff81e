// A playback stream on the sound server's default output, 48 kHz 16-bit stereo, that asks for
// its samples: the server's requests come on the connection's own thread, which calls `fill`
// for as many frames as the server has room for. Nothing here waits on the window's thread.
//
// The stream stays on the output it opened on: when the default output changes, the server
// would move it there in the middle of a tone, a click on the new device. Instead
// outputChanged() says so, and the owner fades the tones out and opens the stream again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <pulse/def.h>

#include "sound/sound.h"

struct pa_context;
struct pa_server_info;
struct pa_stream;
struct pa_threaded_mainloop;

namespace sonicle2 {

class PulsePlayback {
  public:
    using Fill = std::function<void(int frames, StereoSamples& out)>;

    PulsePlayback() = default;
    ~PulsePlayback() { close(false); }
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;

    // Whether a sound server answers, without starting one.
    static bool serverAnswers();

    // Connects and starts the stream: `bufferSeconds` queued at the server, asked for
    // `requestFrames` at a time. False, and nothing open, when no server takes it.
    bool open(double bufferSeconds, int requestFrames, Fill fill);
    bool isOpen() const { return loop_ != nullptr; }
    // The connection or the stream has failed: close and open again.
    bool failed() const { return failed_; }
    // The server's default output is no longer the one the stream plays on.
    bool outputChanged() const { return outputChanged_; }
    // Runs `f` while the connection's thread is held: no request is served meanwhile.
    void holding(const std::function<void()>& f);
    // Queues samples after those already written; only inside holding().
    void write(const StereoSamples& samples);
    // With `drain`, waits until what is queued has been played (at most about a second).
    void close(bool drain);

  private:
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void requested(pa_stream* stream, std::size_t bytes, void* self);
    static std::string defaultOutputOf(const pa_server_info* info);
    static void firstOutputTold(pa_context* context, const pa_server_info* info, void* self);
    static void serverChanged(pa_context* context, pa_subscription_event_type_t event,
                              std::uint32_t index, void* self);
    static void defaultOutputTold(pa_context* context, const pa_server_info* info, void* self);
    bool waitFor(const std::function<bool()>& done);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> failed_{false};
    std::atomic<bool> outputChanged_{false};
    std::string output_;  // the default output's name when the stream opened; "" if none
    bool outputKnown_ = false;
    Fill fill_;
    StereoSamples block_;  // the connection thread's own
};

}  // namespace sonicle2
