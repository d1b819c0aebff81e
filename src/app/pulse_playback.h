// A playback stream on the sound server's default output, 48 kHz 16-bit stereo, written ahead
// by its owner: the owner asks where the server has got to (position()) and writes from any
// frame not yet gone to the output on (writeFrom()), over what it wrote before. The server's
// replies come on the connection's own thread; nothing here waits on the window's thread, and
// nothing waits on a server that does not answer for longer than the time-out it is given.
//
// The stream stays on the output it opened on: when the default output changes, the server
// would move it there in the middle of a tone, a click on the new device. Instead
// outputChanged() says so (word of the server's and the outputs' changes comes through a
// subscription), and the owner fades the tones out and opens the stream again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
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
    enum class Server {
        Answers,
        Absent,  // no server to connect to, or it refused
        Silent,  // connected, but no answer within the time-out
    };

    // Where the stream stands, in frames counted from the first one written.
    struct Position {
        std::int64_t committed = 0;  // the first frame that may still be written over
        double heardOrigin = 0;      // frame n is heard at about heardOrigin + n / rate
        std::int64_t heard = 0;      // the frame heard now
        bool precise = false;        // heardOrigin from a quick answer: good to a few ms
    };

    PulsePlayback() = default;
    ~PulsePlayback() { close(); }
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;

    // Seconds on the steady clock, the one every time here is on.
    static double now();

    // Whether a sound server answers within `timeoutSeconds`, without starting one; stops
    // asking (Silent) as soon as `giveUp` is set.
    static Server askServer(double timeoutSeconds, const std::atomic<bool>& giveUp);

    // Connects and starts the stream: its latency settings from `bufferSeconds` and
    // `requestFrames`, up to `mostSeconds` written ahead. False, and nothing open, when no
    // server takes it within `timeoutSeconds`.
    bool open(double bufferSeconds, int requestFrames, double mostSeconds, double timeoutSeconds);
    bool isOpen() const { return loop_ != nullptr; }
    // The connection or the stream has failed: close and open again.
    bool failed() const { return failed_; }
    // The server's default output is no longer the one the stream plays on.
    bool outputChanged() const { return outputChanged_; }
    // Runs `f` while the connection's thread is held: no reply is taken in meanwhile.
    void holding(const std::function<void()>& f);
    // Only inside holding(). Where the server has got to at `now` (seconds on the steady
    // clock), from its last answer; none when it has not answered for a while. Asks again.
    std::optional<Position> position(double now);
    // Writes the samples from frame `frame` on, over whatever was written there; `frame` is
    // at or after position()'s committed. Only inside holding().
    void writeFrom(std::int64_t frame, const StereoSamples& samples);
    // Closes at once: what was written and not yet heard is dropped.
    void close();

  private:
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void timingTold(pa_stream* stream, int success, void* self);
    static std::string defaultOutputOf(const pa_server_info* info);
    static void firstOutputTold(pa_context* context, const pa_server_info* info, void* self);
    static void serverChanged(pa_context* context, pa_subscription_event_type_t event,
                              std::uint32_t index, void* self);
    static void defaultOutputTold(pa_context* context, const pa_server_info* info, void* self);
    bool waitFor(const std::function<bool()>& done, double until);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> failed_{false};
    std::atomic<bool> outputChanged_{false};
    std::string output_;  // the default output's name when the stream opened; "" if none
    bool outputKnown_ = false;
    // With the connection's thread held, or on it.
    std::int64_t written_ = 0;  // the frame after the last one written
    bool timingAsked_ = false;
    double timingAskedAt_ = 0;
    double timingAt_ = -1;   // when the last answer came; below 0: none yet
    double timingWait_ = 0;  // how long the server took to give it
};

}  // namespace sonicle2
