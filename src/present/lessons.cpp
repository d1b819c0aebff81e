/*
 * Holds the table of lessons and derives from it what the panel and the generated document say.
 * Both take a lesson's set-up through predictions(), which runs a simulation of its own to the end
 * and reads the formula frequencies off the recorded pulses, and then word each result with
 * predictionText(). A changed set-up therefore changes its predictions without further editing,
 * while the question's wording has to be kept in step by hand. Nothing is cached: each call for a
 * panel or the document simulates again.
 */
#include "present/lessons.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/doppler.h"
#include "model/run_measurements.h"
#include "model/simulation.h"
#include "numeric/decimal_text.h"
#include "present/session.h"
#include "present/window_parts.h"

namespace sonicle2 {
namespace {

// A run ends when a mover leaves the track or the received chart fills, long before this.
constexpr int kMaxTicks = 100'000;

using enum MotionOption;

// Every lesson opens the frequency graph, so that the class sees its formula line beside the
// measured points; none starts by itself: the class predicts first.
constexpr Lesson kLessons[] = {
    {"lesson1Action",
     N_("The source moves towards a still receiver at half the wave speed. What "
        "frequency does the receiver hear, in f0?"),
     {.option = Approaching, .sourcePosition = 5, .graphOpen = true}},
    {"lesson2Action",
     N_("Now the receiver moves towards a still source, at the same half of the wave "
        "speed. Does it hear the same frequency as in lesson 1? Why not?"),
     {.option = Approaching, .receiverPosition = -5, .graphOpen = true}},
    {"lesson3Action",
     N_("Source and receiver move the same way at the same speed: the distance between "
        "them stays the same. Is the received frequency shifted?"),
     {.option = Approaching, .sourcePosition = 3, .receiverPosition = 3, .graphOpen = true}},
    {"lesson4Action",
     N_("The source passes a still receiver, as a siren passes by in the street. What "
        "does the receiver hear before and after the passing? Turn on the received "
        "tone (Tools) and listen."),
     {.option = ApproachingAndReceding, .sourcePosition = 5, .graphOpen = true}},
    {"lesson5Action",
     N_("The source moves away from a still receiver at half the wave speed. Is the "
        "frequency lowered by as much as lesson 1 raised it?"),
     {.option = Receding, .sourcePosition = -5, .graphOpen = true}},
    {"lesson6Action",
     N_("The receiver moves away from a still source at half the wave speed. Which "
        "lowers the frequency more: this, or the source moving away in lesson 5?"),
     {.option = Receding, .receiverPosition = 5, .graphOpen = true}},
    {"lesson7Action",
     N_("Both move towards each other as fast as the sliders allow, at the highest "
        "emitted frequency. What is the highest frequency this program can show, and "
        "what is heard after the passing?"),
     {.option = ApproachingAndReceding,
      .sourcePosition = 6,
      .receiverPosition = -6,
      .frequencyPosition = 40,
      .graphOpen = true}},
    {"lesson8Action",
     N_("Faster than sound: the source passes a still receiver at 1.5 times the wave "
        "speed. When does the receiver first hear anything, and in which order do the "
        "pulses emitted before the passing arrive? Turn on the received tone (Tools) and "
        "listen."),
     {.option = ApproachingAndReceding,
      .sourcePosition = 15,
      .graphOpen = true,
      .supersonic = true}},
    {"lesson9Action",
     N_("The source moves at exactly the wave speed and passes a still receiver. Where "
        "are the pulses it emitted on its way in when it reaches the receiver, and what "
        "does the receiver hear then?"),
     {.option = ApproachingAndReceding,
      .sourcePosition = 10,
      .graphOpen = true,
      .supersonic = true}},
};

// Which way the distance goes follows from the formula itself: the received frequency is above
// the emitted one exactly while the two come closer.
Prediction::Kind receivedKind(double received, double emitted) {
    // The comparison is exact, with no tolerance, so a rounding difference in the last bit would
    // already count as closer or apart.
    if (received > emitted)
        return Prediction::Kind::ReceivedCloser;
    if (received < emitted)
        return Prediction::Kind::ReceivedApart;
    // Lesson 3 ends here: both move at 3 where the wave speed is 10, and the formula's ratio is
    // (10 - 3) / (10 - 3) = 1.
    return Prediction::Kind::ReceivedSameDistance;
}

}  // namespace

std::span<const Lesson> lessons() {
    return kLessons;
}

// The name must match exactly, including case; the result points into the static table, so the
// caller never frees it.
const Lesson* lessonNamed(std::string_view objectName) {
    for (const Lesson& lesson : kLessons)
        if (objectName == lesson.objectName)
            return &lesson;
    return nullptr;
}

std::string lessonTitle(const Lesson& lesson) {
    const MenuPart* item = menuPart(lesson.objectName);
    // Translation comes first because the menu text with its access mark is the key, and a
    // translation may carry its mark elsewhere. A lesson without a menu item gets an empty title.
    return item != nullptr ? withoutAccessMark(translated(item->text)) : std::string();
}

const char* lessonQuestion(const Lesson& lesson) {
    return translated(lesson.question);
}

// The first entry is the emitted frequency, so the list is never empty. Lesson 7 as an example:
// slider position 40 emits 40 / (60 - 40) = 2 f0; while the two come closer the receiver hears 2 *
// (10 + 6) / (10 - 6) = 8 f0, and after the passing 2 * (10 - 6) / (10 + 6) = 0.5 f0.
std::vector<Prediction> predictions(const RunSetup& setup) {
    const double emitted = emittedFrequencyInF0(setup.frequencyPosition);
    std::vector<Prediction> out{{Prediction::Kind::Emitted, emitted}};
    Simulation simulation;
    simulation.setSupersonic(setup.supersonic);
    simulation.setSourceVelocity(setup.sourcePosition);
    simulation.setReceiverVelocity(setup.receiverPosition);
    MotionOption option = setup.option;
    // There is no user to ask here, so the question about opposite signs is taken as answered with
    // yes and the run goes on with the option the session would then use. A refused start leaves
    // only the emitted frequency.
    switch (simulation.checkStart(option)) {
        case StartCheck::RefuseEqualVelocities:
            return out;
        case StartCheck::AskOppositeSigns:
            option = Session::kOptionAfterYes;
            break;
        case StartCheck::Go:
            break;
    }
    simulation.start(setup.frequencyPosition, option);
    RunMeasurements measurements;
    // This has to be the option the run was started with, which may differ from the one in the
    // set-up after the switch above.
    measurements.clear(option);
    std::optional<ReceiverSide> startSide;
    for (int i = 0; i < kMaxTicks; ++i) {
        const TickResult tick = simulation.tick(SceneOutput::Skip);
        // Keeps the side seen in the first tick; later ticks, also those after a passing, do not
        // change it.
        startSide = startSide.value_or(tick.receiverSide);
        // Recording comes before the test for the end, so that pulses received in the last tick
        // still count.
        measurements.record(simulation.state(), tick, setup.frequencyPosition);
        if (tick.end.any())
            break;
    }
    const SimulationState& s = simulation.state();
    // At or beyond the wave speed the simple comparison with the last entry further down would not
    // do: records of the two streams can alternate, and each change would add a line again.
    if (std::fabs(s.sourceVelocity) >= s.waveSpeed && startSide) {
        // The two streams come at once, each at its own frequency: each is predicted once. The
        // pulses emitted before the passing come reversed where the formula for the side they
        // travel to is negative, and all at once where it has no finite value.
        const double towardsStart =
            receivedFrequencyRatio(s.waveSpeed, s.sourceVelocity, s.receiverVelocity, *startSide);
        for (const PulseRecord& record : measurements.records()) {
            if (record.kind != PulseRecord::Kind::Received)
                continue;
            // The order of the tests matters. The all-at-once case comes before the skip of
            // records without a formula value, since it needs none. The sign test comes before
            // receivedKind, which would call the reversed pulses closer or apart. With a still
            // receiver, 1.5 times the wave speed gives 1 / (1 - 1.5) = -2, so reversed; exactly
            // the wave speed divides by zero, so all at once.
            Prediction p{};
            if (record.stream == PassStream::EmittedBeforePass && !std::isfinite(towardsStart))
                p = {Prediction::Kind::ReceivedAllAtOnce, 0};
            else if (!record.formulaInF0)
                continue;
            else if (record.stream == PassStream::EmittedBeforePass && towardsStart < 0)
                p = {Prediction::Kind::ReceivedReversed, *record.formulaInF0};
            else
                p = {receivedKind(*record.formulaInF0, emitted), *record.formulaInF0};
            // Searches the whole list, comparing kind and value; the all-at-once entries share the
            // value 0 and so collapse into one.
            if (std::find(out.begin(), out.end(), p) == out.end())
                out.push_back(p);
        }
        return out;
    }
    for (const PulseRecord& record : measurements.records()) {
        if (record.kind != PulseRecord::Kind::Received || !record.formulaInF0)
            continue;
        const double received = *record.formulaInF0;
        // The size test lets the first received frequency in even when it equals the emitted one,
        // as in lesson 3; without it that lesson would show no received line. After that only a
        // change from the last entry adds a line, so a frequency that returns later is listed
        // again.
        if (out.size() == 1 || out.back().valueInF0 != received)
            out.push_back({receivedKind(received, emitted), received});
    }
    return out;
}

std::string predictionText(const Prediction& prediction, const FixedFormat& format) {
    const char* pattern = "";
    switch (prediction.kind) {
        case Prediction::Kind::Emitted:
            // xgettext:python-brace-format
            pattern = translated("emitted: {frequency} f0");
            break;
        case Prediction::Kind::ReceivedCloser:
            // xgettext:python-brace-format
            pattern = translated("received while they come closer: {frequency} f0");
            break;
        case Prediction::Kind::ReceivedApart:
            // xgettext:python-brace-format
            pattern = translated("received while they move apart: {frequency} f0");
            break;
        case Prediction::Kind::ReceivedSameDistance:
            // xgettext:python-brace-format
            pattern = translated("received while the distance stays the same: {frequency} f0");
            break;
        case Prediction::Kind::ReceivedReversed:
            pattern = translated(
                // xgettext:python-brace-format
                "emitted before the passing, received after it, latest first: {frequency} f0");
            break;
        case Prediction::Kind::ReceivedAllAtOnce:
            // Returns at once because this kind has no frequency, and its placeholder value 0 must
            // not be printed.
            return translated("emitted before the passing: all received at once, at the passing");
    }
    // Two decimals are for display only: a ratio of 1 / 1.5 from lesson 5 shows as 0.67, while the
    // lists above compare unrounded values.
    return filled(pattern, {{"frequency", format(prediction.valueInF0, 2)}});
}

std::string lessonPanelText(const Lesson& lesson, const FixedFormat& format) {
    std::string out = lessonQuestion(lesson);
    out += "\n\n";
    out += translated("What the formula predicts:");
    // The line break goes before each prediction, so the text ends without one.
    for (const Prediction& prediction : predictions(lesson.setup))
        out += "\n" + predictionText(prediction, format);
    return out;
}

std::string lessonsDocument() {
    // The document is written with a '.' whatever the user's regional separator, so that its
    // numbers do not depend on where it is built.
    const FixedFormat withPoint = [](double value, int decimals) {
        return fixedText(value, decimals);
    };
    std::string out =
        "# Lessons\n"
        "\n"
        "<!-- Written by the build from the program's table of lessons (src/present/lessons.cpp):\n"
        "     cmake --build build --target lessons_doc. Edit the table, not this file. -->\n"
        "\n"
        "Each lesson is in the Lessons submenu of the Tools menu, in the window and in the page.\n"
        "Choosing one sets the controls and opens the frequency graph, and shows the question\n"
        "and what the textbook formula predicts; the class answers, then presses Start. The same\n"
        "set-up opens from a link to the page (after its `#`) or from the command line. "
        "Frequencies\n"
        "are in f0, the emitted frequency at the frequency slider's left end.\n";
    for (const Lesson& lesson : kLessons) {
        // Written once and used for the set-up line, the page link and the command line, so the
        // three cannot differ.
        const std::string setup = writeSetup(lesson.setup);
        // The heading and the question are taken in English straight from the tables, without
        // translated().
        out += "\n## " + withoutAccessMark(menuPart(lesson.objectName)->text) + "\n\n";
        out += std::string(lesson.question) + "\n\n";
        out += "- Set-up: `" + setup + "`\n";
        out += "- Page: [sonicle2.html#" + setup + "](sonicle2.html#" + setup + ")\n";
        out += "- Desktop: `sonicle2 --setup '" + setup + "'`\n";
        out += "\nWhat the formula predicts:\n\n";
        for (const Prediction& prediction : predictions(lesson.setup))
            out += "- " + predictionText(prediction, withPoint) + "\n";
    }
    return out;
}

}  // namespace sonicle2
