// The worksheet a class gets from a run, for every front end: what the sheet says, as texts in
// the order they are printed. The desktop paints it into a PDF, the page into the part of itself
// that it prints; the pictures of the scene and the charts are the front end's own, as it shows
// them.
//
// The table has one row per received pulse, in the order the received chart marked them. Its
// numbers are written as the chart readings write them (times with two decimals, frequencies
// with three) by the front end's formatter, so they read as the user's locale writes numbers; a
// value a pulse does not have (the first arrival's interval and measurement) is an empty cell.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_measurements.h"
#include "present/texts.h"

namespace sonicle2 {

class Session;
struct Lesson;

// What the sheet says of the run beside its pulses.
struct WorksheetSetup {
    std::string setup;     // the set-up string the run was started with
    std::string link;      // an address that opens the page with that set-up
    std::string question;  // the chosen lesson's question; empty when there is none
};

// The session's last run: its set-up, and the link to it from the page's address (the page's
// own, or where the program's page is served). The lesson chosen last (null: none) gives its
// question where the run is its experiment: the sliders and the option as the lesson set them.
// A run with other settings is another experiment, and its sheet asks nothing.
WorksheetSetup worksheetSetup(const Session& session, std::string_view pageAddress,
                              const Lesson* chosenLesson);

struct Worksheet {
    static constexpr int kColumns = 5;  // pulse, time, interval, measured, formula
    using Row = std::array<std::string, kColumns>;

    std::string title;
    std::string setupCaption;
    std::string setup;
    std::string linkCaption;
    std::string link;
    std::string questionCaption;  // both empty when no lesson is chosen
    std::string question;
    std::string tableCaption;
    Row columnTitles;
    std::vector<Row> rows;
    std::string noPulses;  // said in place of the table when no pulse has been received
    // Each caption is followed on the sheet by kAnswerLines blank lines to write on.
    static constexpr int kAnswerLines = 3;
    std::vector<std::string> answerCaptions;
};

Worksheet worksheet(const RunMeasurements& measurements, const WorksheetSetup& setup,
                    const FixedFormat& format);

// The name a saved sheet is offered under, with the settings as the run data's name has them:
// "sonicle2-worksheet_source0.4c_receiver-0.2c_1.33f0_approaching-and-receding.pdf".
std::string worksheetFileName(const RunMeasurements& measurements);

}  // namespace sonicle2
