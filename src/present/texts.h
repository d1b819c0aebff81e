// The texts a person reads, for every front end, through one lookup: the titles, messages and
// tooltips here, the parts' texts of window_parts.cpp and the Help windows' of help_texts.cpp
// all pass through translated(), which looks them up in the chosen language's catalogue (po/,
// compiled into the program at build time). The texts as designed are the catalogues' keys, marked
// for extraction with N_() or NC_() (model/marked_text.h).
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "model/marked_text.h"
#include "model/run_measurements.h"

namespace sonicle2 {

// The languages a person can choose, by code: the catalogue's name in po/, as --language, the
// settings and the menu's items (by place) take it. The first, "designed", is the texts as
// designed, with no catalogue, and the default.
std::span<const char* const> languages();

// Chooses the language of every text from now on; false, and nothing changed, for a code that is
// not one of languages().
bool setLanguage(std::string_view code);
std::string_view currentLanguage();

// The text to show for a text as designed (a key, with its context where NC_ marked one): its
// translation in the current language, or the text as designed where there is none. The result
// lives as long as the program.
const char* translated(const char* key);

enum class Text {
    WindowTitle,
    ErrorTitle,        // Start's error box
    InformationTitle,  // Start's question
    EqualVelocities,   // Start's error
    OppositeSigns,     // Start's question
    SaveRunDataTitle,  // the file dialog's and its failure's title
    SavePictureTitle,
    RunDataFilter,  // the file dialog's filter
    PictureFilter,
    RunDataWhat,  // what could not be saved
    PictureWhat,
    SaveFailed,          // "{what} could not be saved to {where}: {why}"
    ToolsModuleMissing,  // followed by the loader's reason
    NoSoundDevice,
    SoundServerSilent,  // the desktop's: a sound server is there but does not answer
    NoSoundInBrowser,   // the page's
    PictureNotMade,     // the page's
    ProgramEnded,       // the page's, after Exit
    StartAgain,         // the page's, after Exit
    Ok,                 // the button that closes a Help window or a message
    FrequencyGraphTitle,
    FrequencyGraphDescription,  // what the graph's picture shows, for a screen reader
    Close,                      // the graph window's close button, for a screen reader
    Yes,                        // Start's question's buttons, with their access letters
    No,
    CannotRunFromFile,  // the page's, its served folder's index.html opened from a disk
    OpenSingleFile,     // the page's, what to open instead
    CouldNotStart,      // the page's, followed by the reason
    SetupTitle,         // the title of a set-up's refusal
    SetupRefused,       // "This set-up cannot be used: {why}.": what is wrong with it
    SetupDuringRun,     // the page's, a link opened while a run is in progress

    // Save worksheet's file dialog and failure: its title, its filter, what could not be saved.
    SaveWorksheetTitle,
    WorksheetFilter,
    WorksheetWhat,
};

const char* text(Text which);

// A named value for a pattern's "{name}".
struct Placeholder {
    std::string_view name;
    std::string value;
};

// The pattern with each "{name}" replaced by that placeholder's value; a "{...}" of no given
// name stays as it is.
std::string filled(std::string_view pattern, std::initializer_list<Placeholder> values);

// Writes a number with a fixed count of decimals as the user's locale writes numbers.
using FixedFormat = std::function<std::string(double value, int decimals)>;

// A chart mark's reading: which pulse it is, when, and what it measures.
std::string chartReading(const PulseRecord& record, const FixedFormat& format);

}  // namespace sonicle2
