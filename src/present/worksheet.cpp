/*
 * Turns a run into the texts of a printed worksheet and the name to save it under.
 * worksheetSetup() takes the set-up, link and lesson question from the session; its result goes
 * with the run's measurements into worksheet(), which adds translated captions and one row per
 * received pulse.
 */
#include "present/worksheet.h"

#include <string_view>

#include "present/lessons.h"
#include "present/run_csv.h"
#include "present/session.h"
#include "present/setup_string.h"

namespace sonicle2 {
namespace {

// The name from runCsvFileName() must begin with this: worksheetFileName() cuts by its length and
// does not compare the text.
constexpr std::string_view kRunPrefix = "sonicle2-run";

std::string formattedOrEmpty(const std::optional<double>& value, int decimals,
                             const FixedFormat& format) {
    return value ? format(*value, decimals) : std::string();
}

}  // namespace

WorksheetSetup worksheetSetup(const Session& session, std::string_view pageAddress,
                              const Lesson* chosenLesson) {
    const RunSetup& run = session.runSetup();
    WorksheetSetup sheet{writeSetup(run), setupLink(pageAddress, run), std::string()};
    if (chosenLesson != nullptr) {
        const RunSetup& lesson = chosenLesson->setup;
        // One differing slider position or another option is enough to leave the question empty.
        if (lesson.option == run.option && lesson.sourcePosition == run.sourcePosition &&
            lesson.receiverPosition == run.receiverPosition &&
            lesson.frequencyPosition == run.frequencyPosition)
            sheet.question = lessonQuestion(*chosenLesson);
    }
    return sheet;
}

Worksheet worksheet(const RunMeasurements& measurements, const WorksheetSetup& setup,
                    const FixedFormat& format) {
    Worksheet sheet;
    sheet.title = translated("Doppler effect: worksheet");
    sheet.setupCaption = translated("Set-up:");
    sheet.setup = setup.setup;
    sheet.linkCaption = translated("Link:");
    sheet.link = setup.link;
    if (!setup.question.empty()) {
        sheet.questionCaption = translated("Question:");
        sheet.question = setup.question;
    }
    sheet.tableCaption = translated("Received pulses");
    // The titles stand in the same order as the cells of each row below.
    sheet.columnTitles = {translated("Pulse"), translated("Time"), translated("Interval"),
                          translated("Measured [f0]"), translated("Formula [f0]")};
    // The same decimals as the chart readings (texts.cpp).
    for (const PulseRecord& r : measurements.records()) {
        if (r.kind != PulseRecord::Kind::Received)
            continue;
        sheet.rows.push_back({std::to_string(r.pulse), format(r.time, 2),
                              formattedOrEmpty(r.sincePrevious, 2, format),
                              formattedOrEmpty(r.measuredInF0, 3, format),
                              formattedOrEmpty(r.formulaInF0, 3, format)});
    }
    // Set even when there are rows; whoever prints the sheet chooses by whether rows is empty.
    sheet.noPulses = translated("No pulse has been received yet.");
    sheet.answerCaptions = {translated("My prediction:"), translated("My explanation:")};
    return sheet;
}

std::string worksheetFileName(const RunMeasurements& measurements) {
    // The run data's name is "sonicle2-run" and its settings, then ".csv".
    const std::string data = runCsvFileName(measurements);
    // In a name of 73 characters, 12 of prefix and 4 of ".csv" leave 57 of settings. The view
    // points into data, so data must outlive it; a name shorter than the prefix would make substr
    // throw.
    const std::string_view settings =
        std::string_view(data).substr(kRunPrefix.size(), data.size() - kRunPrefix.size() - 4);
    return "sonicle2-worksheet" + std::string(settings) + ".pdf";
}

}  // namespace sonicle2
