// Finding the tools module (app/tools_module.h) the first time it is needed.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/tools_module.h"
#include "app_settings.h"

// The program's own ELF header, which the linker places at the start of the program's image:
// a module must be for the same kind of machine.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((weak));

namespace sonicle2 {
namespace {

using CreateToolsModule = ToolsModule* (*)();

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether [offset, offset + count * size) lies within a file of fileSize bytes; the end of it, or
// 0 on overflow, in `end`.
bool within(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t count, std::uint64_t size,
            std::uint64_t* end) {
    *end = 0;
    if (size != 0 && count > (UINT64_MAX - offset) / size)
        return false;
    *end = offset + count * size;
    return *end <= fileSize;
}

QString cutShort(std::uint64_t fileSize, std::uint64_t end) {
    if (end == 0)
        return QStringLiteral("damaged: its headers give impossible sizes");
    return QStringLiteral("cut short: %1 bytes where its headers need %2").arg(fileSize).arg(end);
}

// The checks of an open file's ELF headers: a library for this machine, whose headers and
// segments all lie within the file.
QString elfProblem(int descriptor, std::uint64_t fileSize) {
    ElfW(Ehdr) header{};
    if (fileSize < sizeof header)
        return fileSize == 0 ? QStringLiteral("empty") : QStringLiteral("too short for a library");
    if (::pread(descriptor, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return errorText(errno);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("not a library (no ELF header)");
    if (&__ehdr_start != nullptr && (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS] ||
                                     header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA] ||
                                     header.e_machine != __ehdr_start.e_machine))
        return QStringLiteral("a library for another kind of machine");
    if (header.e_type != ET_DYN)
        return QStringLiteral("not a shared library");
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr)))
        return QStringLiteral("damaged: no program headers");
    std::uint64_t end = 0;
    if (!within(fileSize, header.e_phoff, header.e_phnum, header.e_phentsize, &end))
        return cutShort(fileSize, end);
    if (header.e_shnum != 0) {
        if (header.e_shentsize != sizeof(ElfW(Shdr)))
            return QStringLiteral("damaged: bad section headers");
        if (!within(fileSize, header.e_shoff, header.e_shnum, header.e_shentsize, &end))
            return cutShort(fileSize, end);
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    const auto bytes = static_cast<ssize_t>(segments.size() * sizeof(ElfW(Phdr)));
    if (::pread(descriptor, segments.data(), static_cast<std::size_t>(bytes),
                static_cast<off_t>(header.e_phoff)) != bytes)
        return errorText(errno);
    for (const ElfW(Phdr) & segment : segments)
        if (!within(fileSize, segment.p_offset, 1, segment.p_filesz, &end))
            return cutShort(fileSize, end);
    return QString();
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString toolsModuleFileProblem(const QString& path) {
    // Not held up by a pipe that no one writes to.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errorText(errno);
    struct stat status {};
    QString problem;
    if (::fstat(descriptor, &status) != 0)
        problem = errorText(errno);
    else if (!S_ISREG(status.st_mode))
        problem =
            S_ISDIR(status.st_mode) ? errorText(EISDIR) : QStringLiteral("not a regular file");
    else
        problem = elfProblem(descriptor, static_cast<std::uint64_t>(status.st_size));
    ::close(descriptor);
    return problem;
}

ToolsModule* loadToolsModule(const QStringList& paths, QString* failure) {
    QStringList reasons;
    const auto refuse = [&](const QString& path, const QString& reason) {
        reasons << shown(path) + QStringLiteral(": ") + reason;
    };
    for (const QString& path : paths) {
        if (const QString problem = toolsModuleFileProblem(path); !problem.isEmpty()) {
            refuse(path, problem);
            continue;
        }
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            // The loader's message starts with the file's name, which is already there.
            QString reason = QString::fromLocal8Bit(dlerror());
            if (reason.startsWith(path + QStringLiteral(": ")))
                reason.remove(0, path.size() + 2);
            refuse(path, reason);
            continue;
        }
        const auto* version =
            static_cast<const char*>(dlsym(library, "sonicle2ToolsModuleVersion"));
        auto create =
            reinterpret_cast<CreateToolsModule>(dlsym(library, "sonicle2CreateToolsModule"));
        ToolsModule* module = nullptr;
        if (version == nullptr || create == nullptr)
            refuse(path, QStringLiteral("not the sonicle2 tools module"));
        else if (std::strcmp(version, kVersion) != 0)
            refuse(path, QStringLiteral("made for sonicle2 %1, not %2")
                             .arg(QString::fromLatin1(QByteArray(version).left(40)),
                                  QString::fromLatin1(kVersion)));
        else if ((module = create()) == nullptr)
            refuse(path, QStringLiteral("the module gave no tools"));
        if (module != nullptr) {
            if (failure != nullptr)
                failure->clear();
            return module;  // the library stays loaded for the program's life
        }
        dlclose(library);
    }
    if (failure != nullptr)
        *failure = reasons.join(QLatin1Char('\n'));
    return nullptr;
}

namespace {

struct Loaded {
    ToolsModule* module = nullptr;
    QString failure;
};

Loaded load() {
    Loaded loaded;
    // Linked into the program itself (the tests and benchmarks link it).
    if (auto create =
            reinterpret_cast<CreateToolsModule>(dlsym(RTLD_DEFAULT, "sonicle2CreateToolsModule"))) {
        loaded.module = create();
        if (loaded.module == nullptr)
            loaded.failure = QStringLiteral("the module linked into the program gave no tools");
        return loaded;
    }
    // Beside the program in a build, or in the installed library folder.
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList paths;
    for (const QString& path : {programDir.filePath(QStringLiteral("libsonicle2-tools.so")),
                                programDir.filePath(QString::fromUtf8(kToolsModuleFromProgram))})
        if (!paths.contains(QDir::cleanPath(path)))
            paths << QDir::cleanPath(path);
    loaded.module = loadToolsModule(paths, &loaded.failure);
    return loaded;
}

}  // namespace

ToolsModule* toolsModule(QString* failure) {
    static const Loaded loaded = load();
    if (failure != nullptr)
        *failure = loaded.failure;
    return loaded.module;
}

}  // namespace sonicle2
