// What the user can reach in the main window at each stage of the program's life, and the
// values the controls hold. The window layer shows this panel; the simulation changes it.
//
// The five states, by the enabled flags of Start, Pause, Resume, the locked group (option group
// and the three sliders) and the timer:
//
//   state              Start  Pause  Resume  group  timer
//   Idle               on     off    off     on     off    (program start)
//   Running            off    on     on      off    on
//   Paused             off    on     on      off    off
//   Ended              on     on     on      on     off
//   RunningAfterEnd    on     on     on      on     on     (Resume after a run ended)
//
// Exit and Help (with its two items) are enabled in every state.
#pragma once

#include <string>

namespace sonicle2 {

enum class ControlState { Idle, Running, Paused, Ended, RunningAfterEnd, None };

const char* controlStateName(ControlState state);

struct ControlPanel {
    // Enabled flags, named after the controls.
    bool Start1 = true;
    bool Pauza1 = false;
    bool Kontynuacja1 = false;
    bool Koniec1 = true;
    bool Pomoc1 = true;
    bool Opcje1 = true;
    bool suwakv1 = true;
    bool suwakv2 = true;
    bool suwakf = true;
    bool Timer1 = false;

    // Values held by the controls.
    int itemIndex = 2;  // Opcje1: 0 approaching, 1 receding, 2 approaching and receding
    int suwakv1Position = 0;
    int suwakv2Position = 0;
    int suwakfPosition = 20;

    // Readout captions.
    std::string Label2 = "Label2";
    std::string Label4 = "Label4";
    std::string Label9 = "Label9";

    // The state whose row the enabled flags match, or None when they match no row.
    ControlState state() const;

    friend bool operator==(const ControlPanel&, const ControlPanel&) = default;
};

// Slider and option ranges.
inline constexpr int kVelocityMin = -6;
inline constexpr int kVelocityMax = 6;
inline constexpr int kFrequencyMin = 20;
inline constexpr int kFrequencyMax = 40;

}  // namespace sonicle2
