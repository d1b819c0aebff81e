// A run's sound as a WAV file: 16-bit PCM, 48 kHz, two channels, little endian. The file appears
// whole or not at all: the samples go to a temporary file in the same directory as they come, and
// only once complete does it take the file's name (platform/replacing_file.h). Until then any
// failure, and every signal that would end the program and can be caught, remove it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/replacing_file.h"

namespace sonicle2::trace {

// Thrown when the file cannot be written once the run is under way.
struct SoundFileFailed {
    std::string reason;  // a few words, without the file's name
};

class WavFile {
  public:
    WavFile() = default;
    ~WavFile();  // removes the temporary file unless committed
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Makes the temporary file beside path, to check at once that the file can be written there;
    // path must not name the file of `standardOutput` (when not -1). Returns why not, in a few
    // words, or an empty string.
    std::string create(const std::string& path, int standardOutput = -1);

    // Adds interleaved left, right samples.
    void append(std::span<const std::int16_t> samples);

    // Completes the header and gives the file its name.
    void commit();

  private:
    void writeBuffer();
    void discard();

    ReplacingFile file_;
    std::uint64_t dataBytes_ = 0;
    std::vector<unsigned char> buffer_;
};

}  // namespace sonicle2::trace
