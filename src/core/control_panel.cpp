/*
 * Derives the program's stage from the enabled flags on every call, so no stored state can
 * disagree with the controls, and gives each stage a display name.
 */
#include "control_panel.h"

namespace sonicle2 {

const char* controlStateName(ControlState state) {
    switch (state) {
        case ControlState::Idle:
            return "Idle";
        case ControlState::Running:
            return "Running";
        case ControlState::Paused:
            return "Paused";
        case ControlState::Ended:
            return "Ended";
        case ControlState::RunningAfterEnd:
            return "Running after end";
        case ControlState::None:
            break;
    }
    // Reached for None, and for a value outside the enumeration.
    return "none";
}

ControlState ControlPanel::state() const {
    if (!Koniec1 || !Pomoc1)
        return ControlState::None;
    // The option group and the three sliders are locked and unlocked together.
    const bool group = Opcje1;
    // One slider out of step with the option group is enough to give None.
    if (suwakv1 != group || suwakv2 != group || suwakf != group)
        return ControlState::None;
    if (Pauza1 != Kontynuacja1)
        return ControlState::None;
    const bool commands = Pauza1;

    if (Start1 && group && !commands && !Timer1)
        return ControlState::Idle;
    // Only the timer tells these two apart.
    if (!Start1 && !group && commands)
        return Timer1 ? ControlState::Running : ControlState::Paused;
    if (Start1 && group && commands)
        return Timer1 ? ControlState::RunningAfterEnd : ControlState::Ended;
    // Idle's flags with Timer1 on, for example, fail all three tests and end here.
    return ControlState::None;
}

}  // namespace sonicle2
