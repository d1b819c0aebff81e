// Finding the tools module (app/tools_module.h) the first time it is needed.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "app/tools_module.h"
#include "app_settings.h"

namespace sonicle2 {
namespace {

using CreateToolsModule = ToolsModule* (*)();

struct Loaded {
    ToolsModule* module = nullptr;
    QString failure;
};

Loaded load() {
    // Linked into the program itself (the tests and benchmarks link it).
    if (auto create =
            reinterpret_cast<CreateToolsModule>(dlsym(RTLD_DEFAULT, "sonicle2CreateToolsModule")))
        return {create(), QString()};
    // Beside the program in a build, or in the installed library folder.
    const QDir programDir(QCoreApplication::applicationDirPath());
    QString failure;
    for (const QString& path : {programDir.filePath(QStringLiteral("libsonicle2-tools.so")),
                                programDir.filePath(QString::fromUtf8(kToolsModuleFromProgram))}) {
        QLibrary library(QDir::cleanPath(path));
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (auto create =
                reinterpret_cast<CreateToolsModule>(library.resolve("sonicle2CreateToolsModule")))
            return {create(), QString()};  // the library stays loaded for the program's life
        failure = library.errorString();
    }
    return {nullptr, failure};
}

}  // namespace

ToolsModule* toolsModule(QString* failure) {
    static const Loaded loaded = load();
    if (failure != nullptr)
        *failure = loaded.failure;
    return loaded.module;
}

}  // namespace sonicle2
