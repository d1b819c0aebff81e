// The program's own loading of the font configuration must match fonts exactly as fontconfig's
// initialisation does, without parsing the templates that are not in effect.
#include <fontconfig/fontconfig.h>

#include <QtTest>

#include "font_configuration.h"

using namespace sonicle2;

namespace {

// How many configuration files a configuration has parsed, and how many of them are in effect.
std::pair<int, int> parsedFiles(FcConfig* config) {
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    int parsed = 0, inEffect = 0;
    do {
        FcChar8 *name = nullptr, *description = nullptr;
        FcBool enabled = FcFalse;
        if (!FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled))
            break;
        ++parsed;
        inEffect += enabled ? 1 : 0;
        FcStrFree(name);
        FcStrFree(description);
    } while (FcConfigFileInfoIterNext(config, &it));
    return {parsed, inEffect};
}

QByteArray describe(FcPattern* pattern) {
    FcChar8* text = FcNameUnparse(pattern);
    const QByteArray result(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return result;
}

// A 12-pixel query for a name, with the configuration's rules and the defaults applied.
FcPattern* query(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 12);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The best match for a name under a configuration, with everything the configuration's rules
// add to it (hinting, antialiasing, sub-pixel order...).
QByteArray match(FcConfig* config, const char* name) {
    FcPattern* pattern = query(config, name);
    FcResult result;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    const QByteArray text = font ? describe(font) : QByteArray("no match");
    if (font)
        FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return text;
}

// The files of the whole fallback list for a name, best first.
QByteArrayList fallbacks(FcConfig* config, const char* name) {
    FcPattern* pattern = query(config, name);
    FcResult result;
    QByteArrayList files;
    if (FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
            files << QByteArray(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return files;
}

}  // namespace

class TestFontConfiguration : public QObject {
    Q_OBJECT
    FcConfig* standard_ = nullptr;

  private slots:
    void initTestCase() {
        loadFontConfiguration();  // first, as the program does
        standard_ = FcInitLoadConfigAndFonts();
        QVERIFY(standard_ != nullptr);
    }

    void cleanupTestCase() { FcConfigDestroy(standard_); }

    void onlyTheFilesInEffectAreParsed() {
        const auto [parsed, inEffect] = parsedFiles(FcConfigGetCurrent());
        QVERIFY(parsed > 0);
        QCOMPARE(inEffect, parsed);
        const auto [standardParsed, standardInEffect] = parsedFiles(standard_);
        QCOMPARE(inEffect, standardInEffect);
    }

    void fontsAreMatchedAsByFontconfigsOwnInitialisation_data() {
        QTest::addColumn<QByteArray>("name");
        for (const char* name :
             {"Arial", "MS Sans Serif", "sans-serif", "serif", "monospace", "Liberation Sans:bold",
              "DejaVu Sans:italic", "Courier New", "Times New Roman", "no such family"})
            QTest::newRow(name) << QByteArray(name);
    }

    void fontsAreMatchedAsByFontconfigsOwnInitialisation() {
        QFETCH(QByteArray, name);
        QCOMPARE(match(nullptr, name.constData()), match(standard_, name.constData()));
        QCOMPARE(fallbacks(nullptr, name.constData()), fallbacks(standard_, name.constData()));
    }
};

QTEST_APPLESS_MAIN(TestFontConfiguration)
#include "tst_font_configuration.moc"
