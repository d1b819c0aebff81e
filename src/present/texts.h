// The texts a person reads, for every front end, through one lookup: the titles, messages and
// tooltips here, the parts' texts of window_parts.cpp and the Help windows' of help_texts.cpp
// all pass through translated(), where a catalogue of other languages will go.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "model/run_measurements.h"

namespace sonicle2 {

// The text to show for an English one; today the English itself.
const char* translated(const char* english);

// Marks an English text kept in a table for the catalogue: it is shown through translated().
constexpr const char* translatable(const char* english) {
    return english;
}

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
    SaveFailed,          // "%1 could not be saved to %2: %3": what, where, why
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
    SetupRefused,       // "This set-up cannot be used: %1": what is wrong with it
    SetupDuringRun,     // the page's, a link opened while a run is in progress

    // Save worksheet's file dialog and failure: its title, its filter, what could not be saved.
    SaveWorksheetTitle,
    WorksheetFilter,
    WorksheetWhat,
};

const char* text(Text which);

// The pattern with %1, %2, ... replaced by the values, in order.
std::string filled(const char* pattern, std::initializer_list<std::string> values);

// Writes a number with a fixed count of decimals as the user's locale writes numbers.
using FixedFormat = std::function<std::string(double value, int decimals)>;

// A chart mark's reading: which pulse it is, when, and what it measures.
std::string chartReading(const PulseRecord& record, const FixedFormat& format);

}  // namespace sonicle2
