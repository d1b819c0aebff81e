#include "trace/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace sonicle2::trace {
namespace {

constexpr std::uint32_t kSampleRate = 48000;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBytesPerSample = 2;
constexpr std::size_t kBufferBytes = 64 * 1024;
// The RIFF chunk's size, 36 bytes of header and the data, must fit in 32 bits; the data is whole
// frames of 4 bytes.
constexpr std::uint64_t kMaxDataBytes = (0xFFFF'FFFFull - 36) / 4 * 4;
// Room enough for the base name of the temporary file: "." + name + ".XXXXXX" within NAME_MAX.
constexpr std::size_t kMaxNameInTemporary = 200;

// The temporary file for the signal handler to remove, if there is one.
char temporaryForSignals[4096 + 256];
volatile std::sig_atomic_t temporaryExists = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeTemporaryAndEnd(int signal) {
    if (temporaryExists)
        ::unlink(temporaryForSignals);
    // The handler was reset to the default on entry (SA_RESETHAND): once this returns, the
    // raised signal ends the program as it would have without the handler.
    ::raise(signal);
}

void removeOnEndingSignals(const std::string& temporary) {
    if (temporary.size() >= sizeof temporaryForSignals)
        return;
    std::memcpy(temporaryForSignals, temporary.c_str(), temporary.size() + 1);
    temporaryExists = 1;
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;  // an ignored signal (nohup) stays ignored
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

std::string lastError() {
    return std::strerror(errno);
}

void writeAll(int fileDescriptor, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fileDescriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw SoundFileFailed{lastError()};
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

WavFile::~WavFile() {
    discard();
}

std::string WavFile::create(const std::string& path) {
    std::string target = path;
    struct stat status {};
    // A symbolic link stays: the file it names is the one replaced.
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr)
            return lastError();
        target = resolved;
        std::free(resolved);
    }
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return std::strerror(EISDIR);
        if (!S_ISREG(status.st_mode))
            return "not a regular file";
        mode_ = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        return lastError();
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }

    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(directory.size());
    if (name.empty())
        return std::strerror(EISDIR);
    std::string temporary = directory + "." + name.substr(0, kMaxNameInTemporary) + ".XXXXXX";
    const int fileDescriptor = ::mkstemp(temporary.data());
    if (fileDescriptor < 0)
        return lastError();
    path_ = target;
    temporaryPath_ = temporary;
    fileDescriptor_ = fileDescriptor;
    removeOnEndingSignals(temporaryPath_);
    if (::fchmod(fileDescriptor_, static_cast<mode_t>(mode_)) != 0) {
        const std::string reason = lastError();
        discard();
        return reason;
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
    writeAll(fileDescriptor_, buffer_.data(), buffer_.size());
    buffer_.clear();
}

void WavFile::commit() {
    writeBuffer();
    const auto complete = header(static_cast<std::uint32_t>(dataBytes_));
    if (::lseek(fileDescriptor_, 0, SEEK_SET) != 0)
        throw SoundFileFailed{lastError()};
    writeAll(fileDescriptor_, complete.data(), complete.size());
    if (::fsync(fileDescriptor_) != 0)
        throw SoundFileFailed{lastError()};
    const int fileDescriptor = fileDescriptor_;
    fileDescriptor_ = -1;
    if (::close(fileDescriptor) != 0)
        throw SoundFileFailed{lastError()};
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        throw SoundFileFailed{lastError()};
    temporaryExists = 0;
    temporaryPath_.clear();
}

void WavFile::discard() {
    if (fileDescriptor_ >= 0)
        ::close(fileDescriptor_);
    fileDescriptor_ = -1;
    if (!temporaryPath_.empty()) {
        temporaryExists = 0;
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

}  // namespace sonicle2::trace
