#include "model/control_state.h"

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
    }
    return "?";
}

// Start is reachable only where canStart holds; elsewhere it changes nothing.
ControlState afterStart(ControlState from) {
    return canStart(from) ? ControlState::Running : from;
}

ControlState afterPause(ControlState from) {
    switch (from) {
        case ControlState::Running:
            return ControlState::Paused;
        case ControlState::RunningAfterEnd:
            return ControlState::Ended;
        default:
            return from;
    }
}

ControlState afterResume(ControlState from) {
    switch (from) {
        case ControlState::Paused:
            return ControlState::Running;
        case ControlState::Ended:
            return ControlState::RunningAfterEnd;
        default:
            return from;
    }
}

// The end of a run stops the ticks and unlocks Start and the settings, whatever was on.
ControlState afterRunEnded(ControlState from) {
    return from == ControlState::Idle ? from : ControlState::Ended;
}

}  // namespace sonicle2
