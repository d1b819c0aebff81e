/*
 * Supplies the wording of messages, titles and chart readings. text() maps each Text value to its
 * English literal and passes it through translated(), which returns it unchanged here. Some of the
 * texts are patterns with places such as %1, and filled() puts the values in. chartReading() joins
 * such pieces into a description of one pulse, a line for each thing known about it.
 */
#include "present/texts.h"

#include "model/simulation.h"

namespace sonicle2 {

// Hands back the very pointer it was given, so the result lasts as long as the argument does.
const char* translated(const char* english) {
    return english;
}

const char* text(Text which) {
    // There is no default case, which lets a compiler warn when a new Text value has no text here.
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
            // Two file types in one string, divided by ";;"; a translation has to keep that and
            // the patterns in brackets.
            return translated("CSV files (*.csv);;All files (*)");
        case Text::PictureFilter:
            return translated("PNG images (*.png)");
        case Text::RunDataWhat:
            return translated("The run data");
        case Text::PictureWhat:
            return translated("The picture");
        case Text::SaveFailed:
            // The places are numbered and filled() goes by the number, so a translation may put
            // them in another order.
            return translated("%1 could not be saved to %2: %3");
        case Text::ToolsModuleMissing:
            return translated("The sound and graph module could not be loaded:\n");
        // Ends in a line break so that what is appended starts on its own line.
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
            // The full stop stands here because a SetupRefusal's message comes without one.
            return translated("This set-up cannot be used: %1.");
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
    // Reached only by a value that none of the cases names; the caller still gets a valid, empty
    // text.
    return "";
}

std::string filled(const char* pattern, std::initializer_list<std::string> values) {
    std::string out;
    for (const char* c = pattern; *c != '\0'; ++c) {
        // c[1] can be read at the last character too, as it is then the terminating zero. A
        // character below '1' wraps to a huge index, but the test on c[1] keeps it from being
        // used.
        const auto index = static_cast<std::size_t>(c[1] - '1');
        // "%1" is index 0. With two values, "%3" gives index 2 and stays in the text as it is.
        // Only one digit counts, so "%10" is the first value followed by "0".
        if (*c == '%' && c[1] >= '1' && index < values.size()) {
            // Values are copied in and not searched, so a "%2" inside a file name is left alone.
            // The extra step passes over the digit.
            out += values.begin()[index];
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

std::string chartReading(const PulseRecord& r, const FixedFormat& format) {
    const bool emitted = r.kind == PulseRecord::Kind::Emitted;
    // Both kinds have a whole sentence of their own, so a translation can word each as its grammar
    // needs.
    std::string out =
        filled(translated(emitted ? "Pulse %1, emitted at %2 time units after Start"
                                  : "Pulse %1, received at %2 time units after Start"),
               {std::to_string(r.pulse), format(r.time, 2)});
    // This and the next two lines appear only when the record holds the value, so a missing one
    // leaves no empty line behind.
    if (r.sincePrevious)
        out += "\n" + filled(translated("%1 time units after the one before"),
                             {format(*r.sincePrevious, 2)});
    if (r.measuredInF0)
        out += "\n" + filled(translated("measured %1 f0"), {format(*r.measuredInF0, 3)});
    if (r.formulaInF0)
        out += "\n" + filled(translated("formula %1 f0"), {format(*r.formulaInF0, 3)});
    // The std::string is needed because translated() returns a plain pointer, and two of those
    // cannot be added.
    if (r.spansPassing)
        out += std::string("\n") +
               translated("the interval spans the passing: it belongs to neither side");
    return out;
}

}  // namespace sonicle2
