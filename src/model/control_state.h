// What the user can reach in the main window at each stage of the program's life.
//
//   state            Start  Pause, Resume  settings  ticking
//   Idle             on     off            on        no      (program start)
//   Running          off    on             off       yes
//   Paused           off    on             off       no
//   Ended            on     on             on        no
//   RunningAfterEnd  on     on             on        yes     (Resume after a run ended)
//
// Step draws one frame by hand where the frames stand still but a run could go on: Paused and
// Ended.
// "Settings" are the option group and the three sliders, locked while a run is in progress.
// Exit and Help are reachable in every state. Pause and Resume stay reachable after a run ends,
// and Resume then lets the frames go on with the settings unlocked.
#pragma once

namespace sonicle2 {

enum class ControlState { Idle, Running, Paused, Ended, RunningAfterEnd };

const char* controlStateName(ControlState state);

// Transitions. A refused Start changes nothing, so it has none.
ControlState afterStart(ControlState from);  // an accepted Start
ControlState afterPause(ControlState from);
ControlState afterResume(ControlState from);
ControlState afterRunEnded(ControlState from);  // a mover left the track or the chart filled

// Enabled states, each a function of the state.
constexpr bool canStart(ControlState s) {
    return s == ControlState::Idle || s == ControlState::Ended ||
           s == ControlState::RunningAfterEnd;
}
constexpr bool canPauseOrResume(ControlState s) {
    return s != ControlState::Idle;
}
constexpr bool settingsUnlocked(ControlState s) {
    return canStart(s);
}
constexpr bool isTicking(ControlState s) {
    return s == ControlState::Running || s == ControlState::RunningAfterEnd;
}
// One frame at a time, by hand: while paused, or after an end, where Resume would go on.
constexpr bool canStep(ControlState s) {
    return s == ControlState::Paused || s == ControlState::Ended;
}

}  // namespace sonicle2
