// One session of the main window, the same for every front end: the simulation behind the
// controls, the run's measurements, the sliders' positions and what the readouts say of them,
// and the time between frames. A front end owns the widgets and the clock; it calls in here for
// every command and every frame, then shows what comes back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/motion_option.h"
#include "model/run_measurements.h"
#include "model/simulation.h"
#include "present/enable_rule.h"
#include "present/setup_string.h"

namespace sonicle2 {

class Session {
  public:
    static constexpr int kFrameInterval = 20;  // ms between frames at full speed

    Session();

    // The readouts' decimal separator: the user's regional one ("." until told).
    void setDecimalSeparator(std::string_view separator) { decimalSeparator_ = separator; }

    // A slider moved to a position.
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);
    void setFrequency(int position) { frequencyPosition_ = position; }

    // Tools > "Faster than sound": the velocity sliders range over velocityMinimum() ..
    // velocityMaximum(), -20..20 with it on, -6..6 off. Turning it off brings a slider beyond
    // the narrower range to its nearest end, as a move of that slider would.
    void setSupersonic(bool on);
    bool supersonic() const { return simulation_.supersonic(); }
    int velocityMinimum() const;
    int velocityMaximum() const;
    int frequencyPosition() const { return frequencyPosition_; }

    // What Start must ask for the current velocities with the option selected.
    StartCheck checkStart(MotionOption selected) const { return simulation_.checkStart(selected); }
    // The option a run starts with after a Yes to the opposite-signs question.
    static constexpr MotionOption kOptionAfterYes = MotionOption::ApproachingAndReceding;
    // An accepted Start, at the frequency slider's position: the run's measurements start over.
    void start(MotionOption option);
    void pause() { simulation_.pause(); }
    void resume() { simulation_.resume(); }

    // One frame, measured at the frequency slider's position and recorded.
    TickResult tick();
    // One frame by hand where the frames stand still but the run could go on (paused, or after
    // an end); nothing (no frame) elsewhere.
    std::optional<TickResult> step();

    // 1, 2 or 4: only the time between frames changes, never a frame.
    void setSpeed(int divisor) { speedDivisor_ = divisor; }
    int frameInterval() const { return kFrameInterval * speedDivisor_; }

    ControlState controlState() const { return simulation_.controlState(); }
    // Whether a part with this rule is enabled now; ByFrontEnd parts are the front end's to say.
    bool enables(EnableRule rule) const;

    // The readouts' texts. The velocity readouts say " [V wave]" until their slider first
    // moves, " [v fali]" from then on.
    std::string sourceVelocityReadout() const;
    std::string receiverVelocityReadout() const;
    std::string frequencyReadout() const;
    // The source's Mach number and its cone's angle with the mode on; empty with it off.
    std::string machReadout() const;

    // The run's pulses so far, for the chart readings and the run data file.
    const RunMeasurements& measurements() const { return measurements_; }
    bool hasRunData() const { return !measurements_.records().empty(); }
    std::string runData() const;          // CSV
    std::string runDataFileName() const;  // what the file is offered as

    const Simulation& simulation() const { return simulation_; }
    // What the last run was started with: the sliders, the option it ran with and the speed.
    // The sliders may move after its end; this stays the run's.
    const RunSetup& runSetup() const { return runSetup_; }

  private:
    struct VelocitySlider {
        int position = 0;
        bool moved = false;
    };
    std::string velocityReadout(const VelocitySlider& slider) const;

    Simulation simulation_;
    RunMeasurements measurements_;
    std::string decimalSeparator_ = ".";
    VelocitySlider sourceVelocity_;
    VelocitySlider receiverVelocity_;
    int frequencyPosition_;
    int speedDivisor_ = 1;
    RunSetup runSetup_;
};

}  // namespace sonicle2
