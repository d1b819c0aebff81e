#include "trace/wav_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string_view>

namespace sonicle2::trace {
namespace {

constexpr std::uint32_t kSampleRate = 48000;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBytesPerSample = 2;
constexpr std::size_t kBufferBytes = 64 * 1024;
// The RIFF chunk's size, 36 bytes of header and the data, must fit in 32 bits; the data is whole
// frames of 4 bytes.
constexpr std::uint64_t kMaxDataBytes = (0xFFFF'FFFFull - 36) / 4 * 4;
// The temporary file for the signal handler to remove, if there is one.
char temporaryForSignals[4096 + 256];
volatile std::sig_atomic_t temporaryExists = 0;
// Every signal whose default action ends the program, but those that cannot be caught; the
// real-time signals are added where they are set up.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

void removeTemporaryAndEnd(int signal) {
    if (temporaryExists)
        ::unlink(temporaryForSignals);
    // The handler was reset to the default on entry (SA_RESETHAND): once this returns, the
    // raised signal ends the program as it would have without the handler.
    ::raise(signal);
}

std::vector<int> endingSignals() {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

// Holds back the ending signals that come from outside while it lives, so that none comes
// between the making of the temporary file and its noting for the handler.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : endingSignals())
            if (signal != SIGILL && signal != SIGTRAP && signal != SIGBUS && signal != SIGFPE &&
                signal != SIGSEGV && signal != SIGSYS)
                sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

void removeOnEndingSignals(const std::string& temporary) {
    if (temporary.size() >= sizeof temporaryForSignals)
        return;
    std::memcpy(temporaryForSignals, temporary.c_str(), temporary.size() + 1);
    temporaryExists = 1;
    for (const int signal : endingSignals()) {
        struct sigaction current {};
        // An ignored signal (nohup) stays ignored, and a handler of someone else's stays.
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
            current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeTemporaryAndEnd;
        handler.sa_flags = SA_RESETHAND;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

// Little-endian values, written one after the other.
template <std::size_t Size>
class ByteWriter {
  public:
    void text(const char (&four)[5]) {
        for (int i = 0; i < 4; ++i)
            bytes[at_++] = static_cast<unsigned char>(four[i]);
    }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    std::array<unsigned char, Size> bytes{};

  private:
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[at_++] = static_cast<unsigned char>((value >> (8 * i)) & 0xff);
    }
    std::size_t at_ = 0;
};

constexpr std::size_t kHeaderBytes = 44;

std::array<unsigned char, kHeaderBytes> header(std::uint32_t dataBytes) {
    ByteWriter<kHeaderBytes> out;
    out.text("RIFF");
    out.u32(36 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);  // the size of this chunk
    out.u16(1);   // PCM
    out.u16(kChannels);
    out.u32(kSampleRate);
    out.u32(kSampleRate * kChannels * kBytesPerSample);  // bytes per second
    out.u16(kChannels * kBytesPerSample);                // bytes per frame
    out.u16(8 * kBytesPerSample);                        // bits per sample
    out.text("data");
    out.u32(dataBytes);
    return out.bytes;
}

}  // namespace

WavFile::~WavFile() {
    discard();
}

std::string WavFile::create(const std::string& path, int standardOutput) {
    {
        const EndingSignalsHeld held;
        const std::string reason = file_.open(path, standardOutput);
        if (!reason.empty())
            return reason;
        removeOnEndingSignals(file_.temporaryPath());
    }
    const auto placeholder = header(0);
    buffer_.reserve(kBufferBytes + 4);
    buffer_.assign(placeholder.begin(), placeholder.end());
    return {};
}

void WavFile::append(std::span<const std::int16_t> samples) {
    if (dataBytes_ + 2 * samples.size() > kMaxDataBytes)
        throw SoundFileFailed{"the sound is longer than a WAV file can hold (4 GiB)"};
    dataBytes_ += 2 * samples.size();
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        buffer_.push_back(static_cast<unsigned char>(bits & 0xff));
        buffer_.push_back(static_cast<unsigned char>(bits >> 8));
        if (buffer_.size() >= kBufferBytes)
            writeBuffer();
    }
}

void WavFile::writeBuffer() {
    const std::string reason = file_.write(
        std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size()));
    if (!reason.empty())
        throw SoundFileFailed{reason};
    buffer_.clear();
}

void WavFile::commit() {
    writeBuffer();
    const auto complete = header(static_cast<std::uint32_t>(dataBytes_));
    if (::lseek(file_.descriptor(), 0, SEEK_SET) != 0)
        throw SoundFileFailed{std::strerror(errno)};
    buffer_.assign(complete.begin(), complete.end());
    writeBuffer();
    const std::string reason = file_.commit();
    if (!reason.empty())
        throw SoundFileFailed{reason};
    temporaryExists = 0;
}

void WavFile::discard() {
    temporaryExists = 0;
    file_.discard();
}

}  // namespace sonicle2::trace
