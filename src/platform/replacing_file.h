// Writing a file that appears whole or not at all. The bytes go to a temporary file beside it
// (".NAME.XXXXXX" in the same folder), which takes the file's name only once it is complete and
// on the disk; until then any failure removes it. An existing file keeps its permissions; a
// symbolic link stays, and the file it names is the one replaced. Only a regular file is ever
// replaced: never a folder, a pipe or a device, nor the file a given descriptor (standard output)
// writes to.
//
// Every failure is told in a few words without the file's name, for a message that adds it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonicle2 {

class ReplacingFile {
  public:
    ReplacingFile() = default;
    ~ReplacingFile();  // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Checks what path names and makes the temporary file beside it. `notTheFileOf`, when not
    // -1, is a descriptor whose file path must not name. Returns why not, or an empty string.
    std::string open(const std::string& path, int notTheFileOf = -1);

    // Writes all the bytes at the temporary file's current offset. Returns why not, or "".
    std::string write(std::string_view bytes);

    // The temporary file while it is being written (-1 and "" before open and after commit).
    int descriptor() const { return descriptor_; }
    const std::string& temporaryPath() const { return temporaryPath_; }

    // Puts what was written on the disk and gives it the file's name. Returns why not, or "".
    std::string commit();

    // Removes the temporary file.
    void discard();

  private:
    std::string target_;  // the file replaced: path, through any symbolic links
    std::string temporaryPath_;
    int descriptor_ = -1;
};

// The whole file at once. Returns why it could not be written, or an empty string.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace sonicle2
