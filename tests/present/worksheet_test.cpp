// The worksheet's content: one row per received pulse with the chart readings' decimals, empty
// cells where a pulse has no value, the question only with a lesson, the set-up and link of the
// run as it started, and the name the sheet is offered under.
#include "present/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/control_state.h"
#include "present/lessons.h"
#include "present/session.h"
#include "present/setup_string.h"

namespace sonicle2 {
namespace {

// Writes which decimals were asked for beside the value, so that a row shows both.
std::string markedFormat(double value, int decimals) {
    return std::to_string(value) + "/" + std::to_string(decimals);
}

std::string marked(const std::optional<double>& value, int decimals) {
    return value ? markedFormat(*value, decimals) : std::string();
}

void runToItsEnd(Session& session) {
    for (int i = 0; i < 10000 && isTicking(session.controlState()); ++i)
        session.tick();
    ASSERT_EQ(session.controlState(), ControlState::Ended);
}

TEST(Worksheet, HasOneRowPerReceivedPulseInChartOrderWithTheReadingsDecimals) {
    Session session;
    session.setSourceVelocity(4);
    session.setReceiverVelocity(-2);
    session.setFrequency(30);
    session.start(MotionOption::ApproachingAndReceding);
    runToItsEnd(session);

    const Worksheet sheet = worksheet(session.measurements(), {}, markedFormat);
    std::vector<Worksheet::Row> expected;
    for (const PulseRecord& r : session.measurements().records())
        if (r.kind == PulseRecord::Kind::Received)
            expected.push_back({std::to_string(r.pulse), markedFormat(r.time, 2),
                                marked(r.sincePrevious, 2), marked(r.measuredInF0, 3),
                                marked(r.formulaInF0, 3)});
    ASSERT_GT(expected.size(), 10u);
    EXPECT_EQ(sheet.rows, expected);
    // The first arrival has nothing before it to measure by.
    EXPECT_EQ(sheet.rows.front()[2], "");
    EXPECT_EQ(sheet.rows.front()[3], "");
    EXPECT_NE(sheet.rows.front()[4], "");
}

TEST(Worksheet, SaysTheQuestionOnlyWhenALessonIsChosen) {
    const RunMeasurements none;
    const Worksheet without = worksheet(none, {"v=1", "x#v=1", ""}, markedFormat);
    EXPECT_EQ(without.questionCaption, "");
    EXPECT_EQ(without.question, "");
    EXPECT_TRUE(without.rows.empty());
    EXPECT_NE(without.noPulses, "");
    const Worksheet with = worksheet(none, {"v=1", "x#v=1", "Which is higher?"}, markedFormat);
    EXPECT_NE(with.questionCaption, "");
    EXPECT_EQ(with.question, "Which is higher?");
    EXPECT_EQ(with.setup, "v=1");
    EXPECT_EQ(with.link, "x#v=1");
    EXPECT_EQ(with.answerCaptions.size(), 2u);
}

// The set-up is the run's as it started, whatever the sliders do after its end, and the option
// is the one it ran with (Yes to Start's question runs both ways).
TEST(Worksheet, SetupAndLinkAreTheRunsAsItStarted) {
    struct Case {
        int source, receiver, frequency;
        MotionOption option;
        const char* setup;
    };
    const Case cases[] = {
        {5, -3, 30, MotionOption::ApproachingAndReceding,
         "v=1&option=both&source=0.5&receiver=-0.3&frequency=1.33"},
        {-6, 0, 40, MotionOption::Approaching,
         "v=1&option=approaching&source=-0.6&receiver=0&frequency=2.00"},
        {0, 2, 20, MotionOption::Receding,
         "v=1&option=receding&source=0&receiver=0.2&frequency=1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Session session;
        session.setSourceVelocity(c.source);
        session.setReceiverVelocity(c.receiver);
        session.setFrequency(c.frequency);
        session.start(c.option);
        runToItsEnd(session);
        session.setSourceVelocity(1);
        session.setReceiverVelocity(1);
        session.setFrequency(25);
        const WorksheetSetup setup =
            worksheetSetup(session, "https://example.org/page/#v=1&source=0.1", nullptr);
        EXPECT_EQ(setup.setup, c.setup);
        EXPECT_EQ(setup.link, std::string("https://example.org/page/#") + c.setup);
        EXPECT_EQ(setup.question, "");
    }
}

// The chosen lesson's question goes on the sheet of its own run only: a run whose sliders or
// option were changed after the choice is another experiment.
TEST(Worksheet, AsksTheChosenLessonsQuestionOfItsRunOnly) {
    for (const Lesson& lesson : lessons()) {
        SCOPED_TRACE(lesson.objectName);
        const RunSetup& set = lesson.setup;
        const auto sheetOf = [&](int sourceChange, MotionOption option) {
            Session session;
            session.setSupersonic(set.supersonic);
            session.setSourceVelocity(set.sourcePosition + sourceChange);
            session.setReceiverVelocity(set.receiverPosition);
            session.setFrequency(set.frequencyPosition);
            session.start(option);
            return worksheetSetup(session, "page.html", &lesson);
        };
        EXPECT_EQ(sheetOf(0, set.option).question, lessonQuestion(lesson));
        const int change = set.sourcePosition < 6 ? 1 : -1;
        EXPECT_EQ(sheetOf(change, set.option).question, "");
        const MotionOption other = set.option == MotionOption::Receding ? MotionOption::Approaching
                                                                        : MotionOption::Receding;
        EXPECT_EQ(sheetOf(0, other).question, "");
    }
}

TEST(Worksheet, IsOfferedUnderTheRunDataNameAsAPdf) {
    Session session;
    EXPECT_EQ(worksheetFileName(session.measurements()), "sonicle2-worksheet.pdf");
    session.setSourceVelocity(4);
    session.setReceiverVelocity(-2);
    session.setFrequency(30);
    session.start(MotionOption::Approaching);
    session.tick();
    EXPECT_EQ(worksheetFileName(session.measurements()),
              "sonicle2-worksheet_source0.4c_receiver-0.2c_1.33f0_approaching.pdf");
}

}  // namespace
}  // namespace sonicle2
