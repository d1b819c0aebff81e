// The ready-made experiments of the Lessons menu: each a set-up, a question for the class and
// what the textbook formula predicts for it. The predictions are never typed: a lesson's run is
// simulated without a window and its received pulses' formula frequencies read off, the same
// values that the frequency graph draws as its formula line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "present/setup_string.h"
#include "present/texts.h"

namespace sonicle2 {

struct Lesson {
    const char* objectName;  // its item in the Lessons menu, whose text is the lesson's title
    const char* question;    // English, shown through translated()
    RunSetup setup;
};

std::span<const Lesson> lessons();
// The lesson of that menu item; null where there is none.
const Lesson* lessonNamed(std::string_view objectName);

// The lesson's title as its menu item shows it, without the access mark ("1 The source ...").
std::string lessonTitle(const Lesson& lesson);
const char* lessonQuestion(const Lesson& lesson);

// One frequency the formula predicts for a set-up, in f0.
struct Prediction {
    enum class Kind {
        Emitted,
        ReceivedCloser,        // while the two come closer
        ReceivedApart,         // while they move apart
        ReceivedSameDistance,  // while the distance between them stays the same
        // Faster than sound: the pulses emitted before the passing, received after it latest
        // first, at f0 / (M - 1) for a still receiver; at exactly the wave speed they all come
        // at once at the passing, with no frequency (valueInF0 0).
        ReceivedReversed,
        ReceivedAllAtOnce,
    };
    Kind kind;
    double valueInF0;
    friend bool operator==(const Prediction&, const Prediction&) = default;
};

// The emitted frequency, then each received frequency the formula gives in the run of the
// set-up, in the order the run reaches them. Only the emitted one where the run cannot start.
// Where the source is at or beyond the wave speed, each of the two streams' frequencies once, in
// the order their first pulses arrive.
std::vector<Prediction> predictions(const RunSetup& setup);

// "received while they come closer: 2.00 f0", the number written by `format`.
std::string predictionText(const Prediction& prediction, const FixedFormat& format);

// What the lesson's panel says: the question, then what the formula predicts, one line each.
std::string lessonPanelText(const Lesson& lesson, const FixedFormat& format);

// doc/lessons.md: every lesson with its set-up, its links and its predictions.
std::string lessonsDocument();

}  // namespace sonicle2
