// What the page's Help windows read from the module, with plain C types: the texts of the two
// windows, the build settings they show, and the Contents document as its runs, each with its
// paragraph, colour and style. Every text is static, UTF-8 and NUL-terminated.
#include <cstdint>
#include <vector>

#include "help_settings.h"
#include "present/contents_document.h"
#include "present/help_texts.h"
#include "present/texts.h"
#include "web/page_export.h"
#include "web/page_numbering.h"

namespace {

using sonicle2::ContentsRun;

// The document in the current language, made again when the language changes.
const std::vector<ContentsRun>& runs() {
    static std::string_view language;
    static std::vector<ContentsRun> document;
    if (document.empty() || language != sonicle2::currentLanguage()) {
        document = sonicle2::contentsRuns();
        language = sonicle2::currentLanguage();
    }
    return document;
}

const ContentsRun* runAt(int index) {
    const auto& all = runs();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return nullptr;
    return &all[static_cast<std::size_t>(index)];
}

}  // namespace

// A text of the Help windows in the numbering of sonicle2::HelpText; null past the last one.
PAGE_EXPORT const char* sonicle2_help_text(int which) {
    if (which < 0 || which > static_cast<int>(sonicle2::HelpText::Terms))
        return nullptr;
    return sonicle2::helpText(static_cast<sonicle2::HelpText>(which));
}

// A build setting in the numbering of sonicle2::HelpSetting; null for any other.
PAGE_EXPORT const char* sonicle2_help_setting(int which) {
    using sonicle2::HelpSetting;
    switch (static_cast<HelpSetting>(which)) {
        case HelpSetting::DisplayedAddress:
            return sonicle2::kDisplayedAddress;
        case HelpSetting::HomePageAddress:
            return sonicle2::kHomePageAddress;
        case HelpSetting::CreditLine:
            return sonicle2::kCreditLine;
        case HelpSetting::ContentsFace:
            // The face views a whole string literal, so a NUL ends it.
            return sonicle2::kContentsFace.data();
    }
    return nullptr;
}

// The size of the whole Contents document, in points.
PAGE_EXPORT int sonicle2_contents_point_size() {
    return sonicle2::kContentsPointSize;
}

PAGE_EXPORT int sonicle2_contents_run_count() {
    return static_cast<int>(runs().size());
}

// A run's text is not NUL-terminated: read its length bytes.
PAGE_EXPORT const char* sonicle2_contents_run_text(int index) {
    const ContentsRun* run = runAt(index);
    return run != nullptr ? run->text.data() : nullptr;
}

PAGE_EXPORT int sonicle2_contents_run_length(int index) {
    const ContentsRun* run = runAt(index);
    return run != nullptr ? static_cast<int>(run->text.size()) : 0;
}

// 1..4; 0 past the last run.
PAGE_EXPORT int sonicle2_contents_run_paragraph(int index) {
    const ContentsRun* run = runAt(index);
    return run != nullptr ? run->paragraph : 0;
}

// 0xRRGGBB.
PAGE_EXPORT std::uint32_t sonicle2_contents_run_colour(int index) {
    const ContentsRun* run = runAt(index);
    if (run == nullptr)
        return 0;
    return static_cast<std::uint32_t>(run->color.r) << 16 |
           static_cast<std::uint32_t>(run->color.g) << 8 | run->color.b;
}

PAGE_EXPORT int sonicle2_contents_run_italic(int index) {
    const ContentsRun* run = runAt(index);
    return run != nullptr && run->italic ? 1 : 0;
}
