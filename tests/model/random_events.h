// The events of a random user session: everything a user can do in the main window, drawn at
// random from a seeded generator so that a session can be played again.
#pragma once

#include <random>
#include <string>

#include "model/slider_ranges.h"

namespace sonicle2::testing {

struct Event {
    // The order matters: describe uses the kind as an index into its names, so a new kind needs
    // its name at the same place there.
    enum Kind {
        SourceSlider,
        ReceiverSlider,
        FrequencySlider,
        Option,
        StartYes,
        StartNo,
        Pause,
        Resume,
        Ticks,
        HelpWithTicks,
        StartWithTicksBehindTheBox
    };
    Kind kind;
    int value;  // the position, item or number of ticks
};

inline std::string describe(const Event& e) {
    static const char* names[] = {"source slider",
                                  "receiver slider",
                                  "frequency slider",
                                  "option",
                                  "Start (Yes)",
                                  "Start (No)",
                                  "Pause",
                                  "Resume",
                                  "ticks",
                                  "Help open during ticks",
                                  "Start, ticks behind box"};
    return std::string(names[e.kind]) + " " + std::to_string(e.value);
}

// All randomness comes from rng, so with the same standard library the same seed yields the same
// events.
inline Event randomEvent(std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    // The roll is a percentage and the limits below are cumulative: a roll of 27 passes 12 and 24
    // and falls under 30, the frequency slider's 6 percent. Whatever is left from 95 on is a Start
    // with ticks.
    const int roll = pick(0, 99);
    if (roll < 12)
        return {Event::SourceSlider, pick(kVelocityMin, kVelocityMax)};
    if (roll < 24)
        return {Event::ReceiverSlider, pick(kVelocityMin, kVelocityMax)};
    if (roll < 30)
        return {Event::FrequencySlider, pick(kFrequencyMin, kFrequencyMax)};
    // The value is an index into kMotionOptions, so it has to stay within 0 to 2.
    if (roll < 38)
        return {Event::Option, pick(0, 2)};
    if (roll < 50)
        return {Event::StartYes, 0};
    if (roll < 54)
        return {Event::StartNo, 0};
    if (roll < 60)
        return {Event::Pause, 0};
    if (roll < 68)
        return {Event::Resume, 0};
    // One batch in four may be as long as 600 ticks, so that sessions also get to the end of runs;
    // the others stop at 40.
    if (roll < 90)
        return {Event::Ticks, pick(1, pick(0, 3) == 0 ? 600 : 40)};
    if (roll < 95)
        return {Event::HelpWithTicks, pick(1, 30)};
    return {Event::StartWithTicksBehindTheBox, pick(1, 20)};
}

}  // namespace sonicle2::testing
