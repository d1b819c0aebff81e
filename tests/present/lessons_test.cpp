// The lessons: every one reachable from its menu item, and its predictions the textbook
// formula's for the side the receiver is on.
#include "present/lessons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model/doppler.h"
#include "numeric/decimal_text.h"
#include "present/window_parts.h"

namespace sonicle2 {
namespace {

using Kind = Prediction::Kind;
constexpr auto kRight = ReceiverSide::RightOfSource;
constexpr auto kLeft = ReceiverSide::LeftOfSource;

// A received frequency as the class works it out: the receiver's side, and what it comes to.
struct Received {
    Kind kind;
    ReceiverSide side;
    const char* text;  // with two decimals, as the panel shows it
};

struct Expected {
    RunSetup setup;
    std::vector<Received> received;
};

std::string withPoint(double value, int decimals) {
    return fixedText(value, decimals);
}

void expectFormula(const RunSetup& setup, const std::vector<Received>& received) {
    const std::vector<Prediction> got = predictions(setup);
    const double emitted = emittedFrequencyInF0(setup.frequencyPosition);
    ASSERT_EQ(got.size(), received.size() + 1) << writeSetup(setup);
    EXPECT_EQ(got[0], (Prediction{Kind::Emitted, emitted}));
    for (std::size_t i = 0; i < received.size(); ++i) {
        const Received& r = received[i];
        // Faster than sound the stream emitted before the passing comes at the size of the
        // formula's (negative) ratio for the side it travels to; at exactly the wave speed it
        // has none.
        const double formula =
            r.kind == Kind::ReceivedAllAtOnce
                ? 0
                : emitted * std::fabs(receivedFrequencyRatio(10, setup.sourcePosition,
                                                             setup.receiverPosition, r.side));
        EXPECT_EQ(got[i + 1], (Prediction{r.kind, formula})) << writeSetup(setup) << " #" << i;
        EXPECT_EQ(withPoint(got[i + 1].valueInF0, 2), r.text) << writeSetup(setup) << " #" << i;
    }
}

using enum MotionOption;

TEST(Lessons, EachLessonPredictsWhatTheFormulaGivesForItsRun) {
    const std::pair<const char*, std::vector<Received>> cases[] = {
        {"lesson1Action", {{Kind::ReceivedCloser, kRight, "2.00"}}},
        // The asymmetry: the receiver moving at the same speed hears less.
        {"lesson2Action", {{Kind::ReceivedCloser, kRight, "1.50"}}},
        {"lesson3Action", {{Kind::ReceivedSameDistance, kLeft, "1.00"}}},
        {"lesson4Action",
         {{Kind::ReceivedCloser, kRight, "2.00"}, {Kind::ReceivedApart, kLeft, "0.67"}}},
        {"lesson5Action", {{Kind::ReceivedApart, kRight, "0.67"}}},
        {"lesson6Action", {{Kind::ReceivedApart, kRight, "0.50"}}},
        {"lesson7Action",
         {{Kind::ReceivedCloser, kRight, "8.00"}, {Kind::ReceivedApart, kLeft, "0.50"}}},
        // Mach 1.5: nothing until the passing, then the pulses of the retreat at f0 / (M + 1)
        // (the first, emitted just after the passing, comes first here) and those of the
        // approach latest first at f0 / (M - 1).
        {"lesson8Action",
         {{Kind::ReceivedApart, kLeft, "0.40"}, {Kind::ReceivedReversed, kRight, "2.00"}}},
        // Mach 1: the pulses of the approach all at once, at the passing.
        {"lesson9Action",
         {{Kind::ReceivedAllAtOnce, kRight, "0.00"}, {Kind::ReceivedApart, kLeft, "0.50"}}},
    };
    std::set<std::string> covered;
    for (const auto& [name, received] : cases) {
        SCOPED_TRACE(name);
        const Lesson* lesson = lessonNamed(name);
        ASSERT_NE(lesson, nullptr);
        expectFormula(lesson->setup, received);
        covered.insert(name);
    }
    for (const Lesson& lesson : lessons())
        EXPECT_TRUE(covered.contains(lesson.objectName)) << lesson.objectName << " not checked";
}

// Set-ups outside the table: a start together where the first frame shows the two on one
// spot, the opposite-signs question answered yes, and a run that cannot start.
TEST(Lessons, PredictionsFollowTheRunOfAnySetup) {
    const Expected cases[] = {
        // Receding from one spot, the source to the right: the receiver is on its left from
        // the first arrival on, never on the right.
        {{.option = Receding, .sourcePosition = 5}, {{Kind::ReceivedApart, kLeft, "0.67"}}},
        {{.option = Approaching, .sourcePosition = 2, .receiverPosition = -4},
         {{Kind::ReceivedCloser, kRight, "1.75"}, {Kind::ReceivedApart, kLeft, "0.50"}}},
        {{.option = ApproachingAndReceding, .sourcePosition = 3, .receiverPosition = 3}, {}},
        // The mode on slower than sound: the predictions of the mode off.
        {{.option = Approaching, .sourcePosition = 2, .receiverPosition = -4, .supersonic = true},
         {{Kind::ReceivedCloser, kRight, "1.75"}, {Kind::ReceivedApart, kLeft, "0.50"}}},
        // Mach 2 towards a receiver coming the other way: reversed at (c + 0.3 c) / (2 c - c).
        {{.option = ApproachingAndReceding,
          .sourcePosition = 20,
          .receiverPosition = -3,
          .supersonic = true},
         {{Kind::ReceivedReversed, kRight, "1.30"}, {Kind::ReceivedApart, kLeft, "0.23"}}},
        // Receding faster than sound: one stream, in order, never reversed.
        {{.option = Receding, .sourcePosition = -15, .supersonic = true},
         {{Kind::ReceivedApart, kRight, "0.40"}}},
    };
    for (const Expected& c : cases)
        expectFormula(c.setup, c.received);
}

// Each item of the Lessons menu opens a lesson, and each lesson has its item, with a title.
TEST(Lessons, EveryLessonIsAnItemOfTheLessonsMenu) {
    std::set<std::string> items;
    for (const MenuPart& part : mainMenu())
        if (std::string_view(part.menu) == "lessonsMenu") {
            items.insert(part.objectName);
            EXPECT_NE(lessonNamed(part.objectName), nullptr) << part.objectName;
        }
    std::set<std::string> named;
    for (const Lesson& lesson : lessons()) {
        EXPECT_TRUE(items.contains(lesson.objectName)) << lesson.objectName;
        EXPECT_TRUE(named.insert(lesson.objectName).second) << lesson.objectName;
        EXPECT_FALSE(lessonTitle(lesson).empty()) << lesson.objectName;
        EXPECT_EQ(lessonTitle(lesson).find('&'), std::string::npos) << lesson.objectName;
    }
}

TEST(Lessons, ThePanelHoldsTheQuestionAndThePredictionsInTheUsersNumbers) {
    const auto withComma = [](double value, int decimals) {
        std::string text = fixedText(value, decimals);
        text.replace(text.find('.'), 1, ",");
        return text;
    };
    EXPECT_EQ(lessonPanelText(*lessonNamed("lesson4Action"), withComma),
              "The source passes a still receiver, as a siren passes by in the street. What does "
              "the receiver hear before and after the passing? Turn on the received tone (Tools) "
              "and listen.\n"
              "\n"
              "What the formula predicts:\n"
              "emitted: 1,00 f0\n"
              "received while they come closer: 2,00 f0\n"
              "received while they move apart: 0,67 f0");
}

}  // namespace
}  // namespace sonicle2
