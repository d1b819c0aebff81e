// The translators' catalogues (po/*.po), compiled into tables when the program is built
// (cmake/CompileCatalogues.cmake writes their definition): no gettext library at run time.
#pragma once

#include <cstddef>
#include <span>

namespace sonicle2 {

struct CatalogueEntry {
    const char* key;  // the text as designed, after its context and '\4' where it has one
    const char* text;
};

struct Catalogue {
    const char* code;                         // the file's name: "pl" for po/pl.po
    bool complete;                            // its header says "X-Sonicle2-Complete: yes"
    std::span<const CatalogueEntry> entries;  // translated entries only: no fuzzy, no empty one
};

std::span<const Catalogue> compiledCatalogues();

}  // namespace sonicle2
