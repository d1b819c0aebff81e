// The tools module's own side: what sonicle2CreateToolsModule() hands the window.
#include "app/tools_module.h"
#include "app/frequency_graph_window.h"
#include "app/sound_output.h"
#include "app_settings.h"
#include "present/texts.h"

namespace sonicle2 {
namespace {

class QtToolsModule final : public ToolsModule {
  public:
    std::unique_ptr<SoundPlayer> createSoundPlayer(QObject* parent) override {
        return std::make_unique<SoundOutput>(parent);
    }
    FrequencyGraph* createFrequencyGraph(QWidget* parent) override {
        return new FrequencyGraphWindow(parent);
    }
    // The qualified name reaches the namespace's function; a bare setLanguage(code) would find
    // this method again and recurse without end.
    void setLanguage(std::string_view code) override { sonicle2::setLanguage(code); }
};

}  // namespace
}  // namespace sonicle2

extern "C" __attribute__((visibility("default"))) sonicle2::ToolsModule*
sonicle2CreateToolsModule() {
    // Built on the first call and shared by later ones. It belongs to the module, so a caller must
    // not delete it.
    static sonicle2::QtToolsModule module;
    return &module;
}

extern "C" __attribute__((visibility("default"))) const char sonicle2ToolsModuleVersion[] =
    SONICLE2_VERSION;
