#include "present/texts.h"

#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "model/simulation.h"
#include "present/catalogues.h"

namespace sonicle2 {
namespace {

// In the order of the Language menu's items.
constexpr const char* kLanguages[] = {"designed", "en", "pl", "de", "es", "fr"};

using Lookup = std::unordered_map<std::string_view, const char*>;

const Lookup* current = nullptr;
std::string_view currentCode = kLanguages[0];

const Lookup* lookupOf(std::string_view code) {
    static std::map<std::string_view, Lookup> lookups;
    for (const Catalogue& catalogue : compiledCatalogues()) {
        if (code != catalogue.code)
            continue;
        auto [at, added] = lookups.try_emplace(code);
        if (added)
            for (const CatalogueEntry& entry : catalogue.entries)
                at->second.emplace(entry.key, entry.text);
        return &at->second;
    }
    static const Lookup empty;
    return &empty;  // a language whose catalogue is missing shows the texts as designed
}

}  // namespace

std::span<const char* const> languages() {
    return kLanguages;
}

bool setLanguage(std::string_view code) {
    for (const char* language : kLanguages) {
        if (code != language)
            continue;
        currentCode = language;
        current = code == kLanguages[0] ? nullptr : lookupOf(code);
        return true;
    }
    return false;
}

std::string_view currentLanguage() {
    return currentCode;
}

const char* translated(const char* key) {
    if (current != nullptr)
        if (const auto found = current->find(key); found != current->end())
            return found->second;
    const char* contextEnd = std::strchr(key, '\004');
    return contextEnd != nullptr ? contextEnd + 1 : key;
}

const char* text(Text which) {
    switch (which) {
        case Text::WindowTitle:
            return translated("Doppler effect");
        case Text::ErrorTitle:
            return translated("Error");
        case Text::InformationTitle:
            return translated("Information");
        case Text::EqualVelocities:
            return translated(kEqualVelocitiesMessage);
        case Text::OppositeSigns:
            return translated(kOppositeSignsMessage);
        case Text::SaveRunDataTitle:
            return translated("Save run data");
        case Text::SavePictureTitle:
            return translated("Save picture");
        case Text::RunDataFilter:
            return translated("CSV files (*.csv);;All files (*)");
        case Text::PictureFilter:
            return translated("PNG images (*.png)");
        case Text::RunDataWhat:
            return translated("The run data");
        case Text::PictureWhat:
            return translated("The picture");
        case Text::SaveFailed:
            // xgettext:python-brace-format
            return translated("{what} could not be saved to {where}: {why}");
        case Text::ToolsModuleMissing:
            return translated("The sound and graph module could not be loaded:\n");
        case Text::NoSoundDevice:
            return translated("No sound output device was found");
        case Text::SoundServerSilent:
            return translated("The sound server does not answer");
        case Text::NoSoundInBrowser:
            return translated("This browser gives the page no sound");
        case Text::PictureNotMade:
            return translated("The picture could not be made.");
        case Text::ProgramEnded:
            return translated("Doppler effect has ended.");
        case Text::StartAgain:
            return translated("Start again");
        case Text::Ok:
            return translated("OK");
        case Text::FrequencyGraphTitle:
            return translated("Frequency graph");
        case Text::FrequencyGraphDescription:
            return translated(
                "emitted, received formula, received measured and received mean frequency [f0] "
                "over time [time units]");
        case Text::Close:
            return translated("Close");
        case Text::Yes:
            return translated("&Yes");
        case Text::No:
            return translated("&No");
        case Text::CannotRunFromFile:
            return translated("Doppler effect cannot run from this file.");
        case Text::OpenSingleFile:
            return translated(
                "Open sonicle2.html, the page in one file, which the build puts beside this "
                "folder; or serve this folder (for example with: python3 -m http.server) and open "
                "its address.");
        case Text::CouldNotStart:
            return translated("Doppler effect could not start: ");
        case Text::SetupTitle:
            return translated("Set-up");
        case Text::SetupRefused:
            // xgettext:python-brace-format
            return translated("This set-up cannot be used: {why}.");
        case Text::SetupDuringRun:
            return translated(
                "A run is in progress: the set-up can be used once it has ended. Open the "
                "link again then.");
        case Text::SaveWorksheetTitle:
            return translated("Save worksheet");
        case Text::WorksheetFilter:
            return translated("PDF files (*.pdf)");
        case Text::WorksheetWhat:
            return translated("The worksheet");
    }
    return "";
}

std::string filled(std::string_view pattern, std::initializer_list<Placeholder> values) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = pattern.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, open - at);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const Placeholder* value = nullptr;
        for (const Placeholder& p : values)
            if (p.name == name)
                value = &p;
        if (value != nullptr) {
            out += value->value;
            at = close + 1;
        } else {
            out += '{';  // not a placeholder: the text goes on after the brace
            at = open + 1;
        }
    }
    return out;
}

std::string chartReading(const PulseRecord& r, const FixedFormat& format) {
    const bool emitted = r.kind == PulseRecord::Kind::Emitted;
    std::string out =
        filled(emitted ? /* xgettext:python-brace-format */
                   translated("Pulse {pulse}, emitted at {time} time units after Start")
                       : /* xgettext:python-brace-format */
                   translated("Pulse {pulse}, received at {time} time units after Start"),
               {{"pulse", std::to_string(r.pulse)}, {"time", format(r.time, 2)}});
    if (r.sincePrevious)
        out += "\n" + filled(/* xgettext:python-brace-format */
                             translated("{interval} time units after the one before"),
                             {{"interval", format(*r.sincePrevious, 2)}});
    if (r.measuredInF0)
        out += "\n" + filled(/* xgettext:python-brace-format */
                             translated("measured {frequency} f0"),
                             {{"frequency", format(*r.measuredInF0, 3)}});
    if (r.formulaInF0)
        out += "\n" + filled(/* xgettext:python-brace-format */
                             translated("formula {frequency} f0"),
                             {{"frequency", format(*r.formulaInF0, 3)}});
    if (r.spansPassing)
        out += std::string("\n") +
               translated("the interval spans the passing: it belongs to neither side");
    return out;
}

}  // namespace sonicle2
