// Where the trace's text goes. A trace can run for hours and write gigabytes, so the text is
// written out in blocks as it is produced, and a write that fails stops the trace at once
// instead of after everything has been computed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sonicle2::trace {

class TextOutput {
  public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view text) = 0;
    // Writes out whatever is still held back.
    virtual void flush() = 0;
    // The open file the text goes to, or -1.
    virtual int fileDescriptor() const { return -1; }
};

// Thrown by a write to a file that fails; error is the errno of the failed call.
struct OutputFailed {
    int error;
};

// An open file descriptor (standard output), written in blocks of kBlockSize bytes. A failed
// write throws OutputFailed; what was held back is then dropped, never written again.
class FileOutput final : public TextOutput {
  public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    explicit FileOutput(int fileDescriptor) : fileDescriptor_(fileDescriptor) {}
    void write(std::string_view text) override;
    void flush() override;
    int fileDescriptor() const override { return fileDescriptor_; }

  private:
    void writeAll(std::string_view text);

    int fileDescriptor_;
    std::array<char, kBlockSize> block_;
    std::size_t used_ = 0;
};

}  // namespace sonicle2::trace
