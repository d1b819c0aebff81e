// The Tools menu's sound and frequency graph live in a module of their own, loaded the first time
// they are needed: the sound server's client library and the dozen libraries it brings would
// otherwise slow every start of the program (doc/performance.md, Start-up).
//
// The window sees them only through these interfaces. The module exports a function,
// sonicle2CreateToolsModule(), that returns its ToolsModule, and the version of sonicle2 it was
// built for, sonicle2ToolsModuleVersion.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>

#include "model/run_measurements.h"
#include "sound/sound.h"

class QObject;
class QWidget;

namespace sonicle2 {

// Plays the simulation's sound (see app/sound_output.h).
class SoundPlayer {
  public:
    enum class Device {
        Plays,         // a sound server answers
        Missing,       // no sound server
        NotAnswering,  // a sound server is there but does not answer
    };
    virtual ~SoundPlayer() = default;
    virtual Device device() = 0;
    virtual void setChoice(const SoundChoice& choice) = 0;
    virtual void playTick(const TickSound& sound) = 0;
    virtual void stopFrames() = 0;
    // Called on the window's thread when the outputs or the default one change.
    virtual void onDeviceChange(std::function<void()> changed) = 0;
};

// The frequency graph's window (see app/frequency_graph_window.h).
class FrequencyGraph {
  public:
    virtual ~FrequencyGraph() = default;
    virtual QWidget* widget() = 0;
    virtual void follow(const RunMeasurements& measurements) = 0;
};

class ToolsModule {
  public:
    virtual ~ToolsModule() = default;
    virtual std::unique_ptr<SoundPlayer> createSoundPlayer(QObject* parent) = 0;
    // A window owned by the parent widget.
    virtual FrequencyGraph* createFrequencyGraph(QWidget* parent) = 0;
    // The language of the tools' texts from now on (present/texts.h): a module loaded from its
    // file has a texts' lookup of its own, which the window's choice does not reach. The window
    // tells the module before it creates a tool and whenever the language changes; the tools
    // then show their texts anew on Qt's LanguageChange event, as the window's parts do.
    virtual void setLanguage(std::string_view code) = 0;
};

// The module, loaded on the first call: from this program itself where it is linked in (the
// tests), else from beside the program or from the installed library folder. Null when it
// cannot be loaded; `failure` then names each file tried and why it was not taken, a line each.
ToolsModule* toolsModule(QString* failure = nullptr);

// Loads the module from the first of the files that passes its checks: before loading, that it
// is a whole shared library for this machine (the size against its ELF headers: a library cut
// short would kill the program while it loads); after, that it is the sonicle2 tools module of
// this very version, and that it gives its tools. A file that fails is unloaded again, or never
// loaded; `failure` then says, a line for each file, "path: why".
ToolsModule* loadToolsModule(const QStringList& paths, QString* failure);

// Why the file cannot be loaded as a module, in a few words; empty when it passes the checks
// made before loading.
QString toolsModuleFileProblem(const QString& path);

}  // namespace sonicle2

extern "C" sonicle2::ToolsModule* sonicle2CreateToolsModule();
extern "C" const char sonicle2ToolsModuleVersion[];
