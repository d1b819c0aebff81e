/*
 * Gathers text in one fixed block and passes it to the descriptor in large writes; text of a block
 * or more goes out directly, after what was held, so the order stays.
 */
#include "trace/text_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonicle2::trace {

void FileOutput::write(std::string_view text) {
    if (text.size() > block_.size() - used_) {
        flush();
        if (text.size() >= block_.size()) {
            writeAll(text);
            return;
        }
    }
    std::memcpy(block_.data() + used_, text.data(), text.size());
    used_ += text.size();
}

void FileOutput::flush() {
    const std::string_view held(block_.data(), used_);
    // Emptied first, because writeAll may throw.
    used_ = 0;
    writeAll(held);
}

void FileOutput::writeAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fileDescriptor_, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw OutputFailed{errno};
        }
        // A write may take only part of the text.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace sonicle2::trace
