// When a part of the main window can be used: each rule is a function of the session, except
// those a front end decides itself (a sound device, the tools module).
#pragma once

namespace sonicle2 {

enum class EnableRule {
    Always,
    CanStart,          // Start
    CanPauseOrResume,  // Pause and Resume
    SettingsUnlocked,  // the motion option and the sliders
    CanStep,           // Step
    HasRunData,        // Save run data: once the run has recorded a pulse
    ByFrontEnd,        // the sounds and the frequency graph
};

}  // namespace sonicle2
