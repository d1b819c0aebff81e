// Loads the desktop's font configuration before Qt first asks for a font.
#pragma once

namespace sonicle2 {

// Reads the font configuration files in effect (those fonts.conf includes, honouring
// FONTCONFIG_FILE and FONTCONFIG_PATH) with their font caches, and makes the result fontconfig's
// current configuration, the one Qt's font database then uses. Left to itself, fontconfig's
// initialisation also parses every configuration template on the system, in effect or not, to
// learn their descriptions: a third of its time, spent on text that only fc-conflist shows.
// Fonts are matched exactly as before. Call it before anything asks fontconfig for fonts; any
// failure (no configuration, no cache directory) is left to fontconfig's own initialisation and
// its fallbacks.
void loadFontConfiguration();

}  // namespace sonicle2
