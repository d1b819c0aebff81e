#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace sonicle2 {

void loadFontConfiguration() {
    // Before 2.13.1 the current configuration took no reference of its own, so it could not be
    // handed over as below.
    if (FcGetVersion() < 21301)
        return;
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return;
    FcStrList* cacheDirs = nullptr;
    const bool loaded = FcConfigParseAndLoad(config, nullptr, FcFalse) &&
                        (cacheDirs = FcConfigGetCacheDirs(config)) != nullptr &&
                        FcStrListNext(cacheDirs) != nullptr && FcConfigBuildFonts(config);
    if (cacheDirs != nullptr)
        FcStrListDone(cacheDirs);
    if (loaded)
        FcConfigSetCurrent(config);  // takes a reference of its own
    FcConfigDestroy(config);
}

}  // namespace sonicle2
