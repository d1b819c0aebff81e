// Drives a Simulation the way the main window does: the velocity sliders, Start with the question
// it may ask answered Yes or No, and timer ticks until the run ends.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "model/simulation.h"
#include "printers.h"

namespace sonicle2::testing {

enum class Answer { Yes, No };

struct StartAttempt {
    StartCheck check;     // what Start asked
    bool started;         // false after the refusal or a No
    MotionOption option;  // the option the run uses: ApproachingAndReceding after a Yes
};

// Chooses Start with the sliders as they are: asks checkStart, answers its question, and starts
// the run unless it was refused or declined.
inline StartAttempt pressStart(Simulation& sim, int frequency, MotionOption option,
                               Answer answer = Answer::Yes) {
    const StartCheck check = sim.checkStart(option);
    if (check == StartCheck::RefuseEqualVelocities)
        return {check, false, option};
    if (check == StartCheck::AskOppositeSigns) {
        if (answer == Answer::No)
            return {check, false, option};
        option = MotionOption::ApproachingAndReceding;
    }
    sim.start(frequency, option);
    return {check, true, option};
}

// Moves both velocity sliders, then chooses Start.
inline StartAttempt startWith(Simulation& sim, int source, int receiver, int frequency,
                              MotionOption option, Answer answer = Answer::Yes) {
    sim.setSourceVelocity(source);
    sim.setReceiverVelocity(receiver);
    return pressStart(sim, frequency, option, answer);
}

// An arrival with the tick of the run in which it came.
struct TimedArrival {
    int tick;
    int pulse;
    int offset;
    friend bool operator==(const TimedArrival&, const TimedArrival&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TimedArrival& a) {
    return out << "{tick " << a.tick << ", pulse " << a.pulse << ", offset " << a.offset << "}";
}

struct RunRecord {
    std::vector<TimedArrival> arrivals;
    int lastTick = -1;  // the tick whose frame ended the run
    TickResult last;    // what that tick did
};

// No run of the sliders' range lasts this long; a run that does has lost its end.
inline constexpr int kTickLimit = 100'000;

// Ticks while the control state lets the timer run, counting ticks from firstTick.
inline RunRecord runToEnd(Simulation& sim, int firstTick = 0,
                          SceneOutput output = SceneOutput::Compose) {
    RunRecord record;
    for (int tick = firstTick; isTicking(sim.controlState()); ++tick) {
        if (tick - firstTick >= kTickLimit) {
            ADD_FAILURE() << "the run did not end within " << kTickLimit << " ticks";
            break;
        }
        record.last = sim.tick(output);
        for (const Arrival& a : record.last.arrivals)
            record.arrivals.push_back({tick, a.pulse, a.offset});
        record.lastTick = tick;
    }
    return record;
}

}  // namespace sonicle2::testing
