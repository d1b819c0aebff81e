// The catalogues compiled from po/ at build time, and the lookup of texts in them.
#include "present/catalogues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "present/texts.h"
#include "present/window_parts.h"

namespace sonicle2 {

std::span<const Catalogue> fixtureCatalogues();  // compiled from catalogue_fixture/

namespace {

std::string entryText(const Catalogue& catalogue, std::string_view key) {
    for (const CatalogueEntry& entry : catalogue.entries)
        if (key == entry.key)
            return entry.text;
    return "(none)";
}

TEST(CatalogueCompiler, TakesTranslatedEntriesOnly) {
    const auto catalogues = fixtureCatalogues();
    ASSERT_EQ(catalogues.size(), 2u);
    const Catalogue& xx = catalogues[0];
    EXPECT_STREQ(xx.code, "xx");
    EXPECT_TRUE(xx.complete);
    EXPECT_STREQ(catalogues[1].code, "yy");
    EXPECT_FALSE(catalogues[1].complete);
    EXPECT_EQ(catalogues[1].entries.size(), 1u);  // the compiler checks nothing: msgfmt does

    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"Impulsy", "Pulses"},
        {"Receding", "(none)"},  // fuzzy
        {"Options", "(none)"},   // untranslated
        {"graph legend\004emitted", "emitted frequency"},
        {"emitted", "(none)"},  // only in its context
        // Lines joined, escapes kept, ';' and brackets through CMake's lists unharmed.
        {"CSV files (*.csv);;All files (*)", "CSV [*.csv];;all \"files\"\n(*)"},
        {"gone", "(none)"},  // obsolete
        {"last, no blank line after it", "zażółć ${HOME} @OPEN@"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryText(xx, c.key), c.text) << c.key;
    EXPECT_EQ(xx.entries.size(), 4u);
}

// Every test here leaves the texts as designed, as the other tests expect them.
class Languages : public ::testing::Test {
  protected:
    void TearDown() override { ASSERT_TRUE(setLanguage("designed")); }
};

TEST_F(Languages, AsDesignedIsTheDefaultAndShowsTheKeys) {
    EXPECT_EQ(currentLanguage(), "designed");
    EXPECT_STREQ(translated("Impulsy"), "Impulsy");
    // A text with a context shows without it.
    EXPECT_STREQ(translated(NC_("graph legend", "emitted")), "emitted");
    EXPECT_STREQ(translated(""), "");
}

TEST_F(Languages, OnlyKnownCodesAreChosen) {
    ASSERT_TRUE(setLanguage("en"));
    for (const char* bad : {"", "xx", "EN", "en ", "designed2"}) {
        EXPECT_FALSE(setLanguage(bad)) << bad;
        EXPECT_EQ(currentLanguage(), "en") << bad;
    }
    for (const char* code : languages()) {
        EXPECT_TRUE(setLanguage(code));
        EXPECT_EQ(currentLanguage(), code);
    }
}

// The English catalogue corrects the spellings of the design; a text it does not hold yet, or
// holds in another context only, shows as designed.
TEST_F(Languages, EnglishLooksUpItsCatalogue) {
    ASSERT_TRUE(setLanguage("en"));
    EXPECT_STREQ(translated("Impulsy"), "Pulses");
    EXPECT_STREQ(translated("Approaaching"), "Approaching");
    EXPECT_STREQ(translated("no such text"), "no such text");
    EXPECT_STREQ(translated(NC_("no such context", "Impulsy")), "Impulsy");
    ASSERT_TRUE(setLanguage("designed"));
    EXPECT_STREQ(translated("Impulsy"), "Impulsy");
}

// The Language menu's items are the languages, in their order, and the first is checked.
TEST(LanguageMenu, HasOneItemPerLanguage) {
    const auto codes = languages();
    std::size_t items = 0;
    for (const MenuPart& part : mainMenu()) {
        if (std::strcmp(part.menu, "languageMenu") != 0)
            continue;
        ASSERT_EQ(part.kind, MenuKind::RadioItem) << part.objectName;
        EXPECT_EQ(part.value, static_cast<int>(items)) << part.objectName;
        EXPECT_EQ(part.checked, items == 0) << part.objectName;
        ++items;
    }
    EXPECT_EQ(items, codes.size());
}

}  // namespace
}  // namespace sonicle2
