/*
 * Replaces a file by building its successor under a temporary name and renaming it into place. The
 * calls go open, write as often as needed, then commit; writeWholeFile runs that sequence for a
 * caller with all the bytes in hand. Between calls the state is the descriptor and the temporary
 * path, and discard, which the destructor also runs, cleans up whichever of the two is still set.
 * Failures travel as text, an empty string meaning success.
 */
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sonicle2 {
namespace {

// Room enough for the base name of the temporary file: "." + name + ".XXXXXX" within NAME_MAX.
constexpr std::size_t kMaxNameInTemporary = 200;

std::string errorText(int error) {
    return std::strerror(error);
}

// Where the file goes: the file path names (through symbolic links), and its permissions.
struct Target {
    std::string path;
    mode_t mode = 0;
    std::string failure;
};

Target failed(std::string reason) {
    Target target;
    target.failure = std::move(reason);
    return target;
}

// Device and inode together identify a file, so another spelling of the path or a hard link still
// matches.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Target targetOf(const std::string& path, int notTheFileOf) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        // Saved at once, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return failed("a symbolic link to a missing file");
        if (error != ENOENT)
            return failed(errorText(error));
        // A new file gets the permissions a program's new files get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a umask of 022 this gives 0666 & ~022 = 0644.
        return {path, static_cast<mode_t>(0666 & ~mask), {}};
    }
    if (S_ISDIR(named.st_mode))
        return failed(errorText(EISDIR));
    if (!S_ISREG(named.st_mode))
        return failed("not a regular file");
    struct stat other {};
    if (notTheFileOf >= 0 && ::fstat(notTheFileOf, &other) == 0 && sameFile(named, other))
        return failed("the same file as standard output");
    Target target{path, static_cast<mode_t>(named.st_mode & 07777), {}};
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Resolving the link puts the temporary file in the real file's folder, so the rename
        // replaces that file and not the link.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr)
            return failed(errorText(errno));
        target.path = resolved;
        std::free(resolved);
    }
    return target;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

std::string ReplacingFile::open(const std::string& path, int notTheFileOf) {
    discard();
    const Target target = targetOf(path, notTheFileOf);
    if (!target.failure.empty())
        return target.failure;
    // For "a/b/c.txt" the directory is "a/b/" and the name "c.txt", giving "a/b/.c.txt.XXXXXX". A
    // path ending in a slash leaves no name.
    const std::size_t slash = target.path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "" : target.path.substr(0, slash + 1);
    const std::string name = target.path.substr(directory.size());
    if (name.empty())
        return errorText(EISDIR);
    std::string temporary = directory + "." + name.substr(0, kMaxNameInTemporary) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        // A folder that exists but takes no new file (/proc) says "No such file or directory".
        struct stat folder {};
        if (error == ENOENT && ::stat(directory.empty() ? "." : directory.c_str(), &folder) == 0 &&
            S_ISDIR(folder.st_mode))
            return "no file can be made in its folder";
        return errorText(error);
    }
    // Set only once the temporary file exists, so discard has nothing to remove after an earlier
    // failure.
    target_ = target.path;
    temporaryPath_ = temporary;
    descriptor_ = descriptor;
    // mkostemp creates the file with mode 0600, whatever the target's permissions are.
    if (::fchmod(descriptor_, target.mode) != 0) {
        const std::string reason = errorText(errno);
        discard();
        return reason;
    }
    return {};
}

std::string ReplacingFile::write(std::string_view bytes) {
    // write may take fewer bytes than asked, so the rest is offered again; a call interrupted by a
    // signal is simply repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errorText(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::string ReplacingFile::commit() {
    // Flushed before the rename, so the name never passes to contents that have not reached the
    // disk.
    if (::fsync(descriptor_) != 0)
        return errorText(errno);
    const int descriptor = descriptor_;
    // Forgotten before closing, so that discard cannot close the same number a second time if
    // close reports an error.
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        return errorText(errno);
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0)
        return errorText(errno);
    // The temporary name no longer exists after the rename. On the failures above it is kept,
    // which lets discard unlink the file.
    temporaryPath_.clear();
    return {};
}

void ReplacingFile::discard() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
    ReplacingFile file;
    std::string reason = file.open(path);
    if (reason.empty())
        reason = file.write(bytes);
    if (reason.empty())
        reason = file.commit();
    return reason;
}

}  // namespace sonicle2
