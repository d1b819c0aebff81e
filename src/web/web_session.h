// What the page's main window holds behind its controls: the simulation, the pictures it shows
// and the texts of its readouts. The page's script owns the controls and the clock; it calls in
// here for every command and every frame, and reads the pictures' pixels straight from memory.
#pragma once

#include <optional>
#include <string>

#include "model/motion_option.h"
#include "model/run_measurements.h"
#include "model/simulation.h"
#include "render/run_pictures.h"
#include "sound/sound.h"

namespace sonicle2 {

class WebSession {
  public:
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);

    StartCheck checkStart(MotionOption option) const { return simulation_.checkStart(option); }
    // An accepted Start: the charts are wiped, the scene keeps its last frame until the first
    // tick draws over it.
    void start(int frequencyPosition, MotionOption option);
    void pause() { simulation_.pause(); }
    void resume() { simulation_.resume(); }

    // What a frame did to the window.
    struct Frame {
        bool runEnded = false;
        RunPictures::ChartsChanged charts;  // the scene changes with every frame
    };
    // One frame onto the pictures, measured with the frequency slider where it stands now.
    Frame tick(int frequencyPosition);
    // One frame by hand, where the frames stand still but the run could go on (paused, or after
    // an end); nothing (no frame) elsewhere.
    std::optional<Frame> step(int frequencyPosition);

    // What the last frame sounds.
    const TickSound& lastTickSound() const { return lastTickSound_; }

    // The run's pulses so far, for the chart tooltips and the run data file.
    const RunMeasurements& measurements() const { return measurements_; }

    ControlState controlState() const { return simulation_.controlState(); }
    const Simulation& simulation() const { return simulation_; }
    RunPictures& pictures() { return pictures_; }

    // The readouts' texts with the user's decimal separator. The velocity readouts say
    // " [V wave]" until their slider first moves, " [v fali]" from then on.
    std::string sourceVelocityReadout(const std::string& decimalSeparator) const;
    std::string receiverVelocityReadout(const std::string& decimalSeparator) const;
    static std::string frequencyReadout(int position, const std::string& decimalSeparator);

  private:
    Simulation simulation_;
    // In the byte order a browser's canvas takes, so that the page shows them as they are.
    RunPictures pictures_{PixelOrder::Rgba8};
    RunMeasurements measurements_;
    TickSound lastTickSound_;
    int sourceVelocity_ = 0;
    int receiverVelocity_ = 0;
    bool sourceVelocityMoved_ = false;
    bool receiverVelocityMoved_ = false;
};

}  // namespace sonicle2
