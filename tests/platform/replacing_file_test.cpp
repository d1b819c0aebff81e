// ReplacingFile: a file appears whole or not at all, only a regular file is ever replaced, and
// every refusal and failure is told in a few words with nothing left behind. Both front ends
// save through it (the window's Save items, the trace tool's --wav); their tests keep one case
// each that shows the reason reaching the user.
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sonicle2 {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed at the end.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "replacing-file-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~Scratch() {
        if (path_.empty())
            return;
        std::error_code ignored;
        // A read-only folder inside must be writable again to be removed.
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // The names in the folder, hidden ones (temporary files) included, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::perms permissionsOf(const std::string& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

TEST(ReplacingFile, TheFileAppearsOnlyOnceCommitted) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "run.csv", "old");
    ReplacingFile file;
    ASSERT_EQ(file.open(dir / "run.csv"), "");
    // The bytes go to a hidden temporary file beside the file, which keeps its old contents.
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), fs::path(dir.path()));
    EXPECT_EQ(fs::path(file.temporaryPath()).filename().string().rfind(".run.csv.", 0), 0u);
    EXPECT_GE(file.descriptor(), 0);
    ASSERT_EQ(file.write("new "), "");
    ASSERT_EQ(file.write("contents"), "");
    EXPECT_EQ(contentsOf(dir / "run.csv"), "old");
    ASSERT_EQ(file.commit(), "");
    EXPECT_EQ(contentsOf(dir / "run.csv"), "new contents");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"run.csv"});
    EXPECT_EQ(file.descriptor(), -1);
    EXPECT_EQ(file.temporaryPath(), "");
}

TEST(ReplacingFile, AFileNotCommittedLeavesNothing) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "kept", "old");
    {
        ReplacingFile discarded;
        ASSERT_EQ(discarded.open(dir / "kept"), "");
        ASSERT_EQ(discarded.write("half"), "");
        discarded.discard();
        EXPECT_EQ(discarded.temporaryPath(), "");
        ReplacingFile dropped;
        ASSERT_EQ(dropped.open(dir / "new"), "");
        ASSERT_EQ(dropped.write("half"), "");
    }  // the destructor removes the temporary file
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept"});
    EXPECT_EQ(contentsOf(dir / "kept"), "old");
}

// A replaced file keeps its permissions; a new one gets those of the process's umask; a symbolic
// link stays a link, and the file it names is replaced.
TEST(ReplacingFile, PermissionsAndLinksStay) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "private", "old");
    fs::permissions(dir / "private", fs::perms(0600));
    ASSERT_EQ(writeWholeFile(dir / "private", "new"), "");
    EXPECT_EQ(permissionsOf(dir / "private"), fs::perms(0600));

    const mode_t oldMask = ::umask(027);
    const std::string reason = writeWholeFile(dir / "fresh", "new");
    ::umask(oldMask);
    ASSERT_EQ(reason, "");
    EXPECT_EQ(permissionsOf(dir / "fresh"), fs::perms(0640));

    fs::create_directory(dir / "elsewhere");
    writeFile(dir / "elsewhere/target", "old");
    fs::create_symlink("elsewhere/target", dir / "link");
    ASSERT_EQ(writeWholeFile(dir / "link", "through the link"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(contentsOf(dir / "elsewhere/target"), "through the link");
    EXPECT_EQ(fs::directory_iterator(dir / "elsewhere")->path().filename(), "target");
}

// What is refused before anything is made, and why; whatever stood there stays as it was.
TEST(ReplacingFile, OnlyARegularFileInAWritableFolderIsReplaced) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "plain", "a file");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "link-to-pipe");
    fs::create_symlink("nothing", dir / "dangling");
    fs::create_directory(dir / "read-only");
    fs::permissions(dir / "read-only", fs::perms(0555));
    const bool canWriteReadOnly = ::access((dir / "read-only").c_str(), W_OK) == 0;  // root
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir / "missing/run.csv", "No such file or directory"},
        {dir / "folder", "Is a directory"},
        {dir / "folder/", "Is a directory"},
        {dir / "plain/run.csv", "Not a directory"},
        {dir / "pipe", "not a regular file"},
        {dir / "link-to-pipe", "not a regular file"},
        {dir / "dangling", "a symbolic link to a missing file"},
        {"/dev/null", "not a regular file"},
        {"/proc/version", "no file can be made in its folder"},
    };
    if (!canWriteReadOnly)
        cases.push_back({dir / "read-only/run.csv", "Permission denied"});
    const std::vector<std::string> before = dir.entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ReplacingFile file;
        EXPECT_EQ(file.open(c.path), c.reason);
        EXPECT_EQ(file.descriptor(), -1);
        EXPECT_EQ(writeWholeFile(c.path, "bytes"), c.reason);
        EXPECT_EQ(dir.entries(), before);
    }
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "read-only"));
    EXPECT_EQ(contentsOf(dir / "plain"), "a file");
}

// The file a descriptor writes to (standard output redirected to it) is never replaced, whatever
// name leads to it.
TEST(ReplacingFile, NeverTheFileOfTheGivenDescriptor) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "out.json", "kept");
    fs::create_symlink("out.json", dir / "link");
    const int descriptor = ::open((dir / "out.json").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(descriptor, 0);
    for (const std::string& path :
         {dir / "out.json", dir / "link", "/proc/self/fd/" + std::to_string(descriptor)}) {
        SCOPED_TRACE(path);
        ReplacingFile file;
        EXPECT_EQ(file.open(path, descriptor), "the same file as standard output");
    }
    ::close(descriptor);
    EXPECT_EQ(contentsOf(dir / "out.json"), "kept");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link", "out.json"}));
    // Another file is no concern of the descriptor's.
    EXPECT_EQ(writeWholeFile(dir / "other", "new"), "");
}

// A write that fails half-way (here the file size limit, with SIGXFSZ ignored as both programs
// do) is told, and the old file stays as it was with no temporary file beside it.
TEST(ReplacingFile, AWriteThatFailsLeavesTheOldFile) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir / "run.csv", "old");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = writeWholeFile(dir / "run.csv", std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(contentsOf(dir / "run.csv"), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"run.csv"});
}

}  // namespace
}  // namespace sonicle2
