// The main window's logic apart from any window system: the simulation state, the control
// panel, and the handlers that the window calls for each event. The window shows the panel and
// the images; the simulation never asks the window for anything but the two message boxes.
//
// Everything is driven one event at a time: the window calls Timer1Timer every 20 ms while the
// panel's timer flag is on. Nothing here reads a clock, so a run can be stepped tick by tick.
#pragma once

#include <string>

#include "canvas.h"
#include "control_panel.h"
#include "dialogs.h"
#include "simulation_state.h"

namespace sonicle2 {

inline constexpr char kEqualVelocitiesMessage[] =
    "V source = V receiver and Option = approaching and recedind. Change velocity or option.";
inline constexpr char kOppositeSignsMessage[] =
    "V source and V receiver with opposite signs. The only option: approaching and receding. "
    "Continue ?";

// Scene and chart geometry, in pixels.
inline constexpr int kSceneWidth = 600;
inline constexpr int kSceneHeight = 360;
inline constexpr int kTrackRow = 180;
inline constexpr int kChartWidth = 60;
inline constexpr int kChartHeight = 480;

// What one tick did, in the order it happened.
struct TickReport {
    std::int32_t markerRow = 0;      // row of the emitted-pulse marker this frame drew
    bool stoppedBySource = false;    // the source left the track
    bool stoppedByReceiver = false;  // the receiver left the track
    bool arrived = false;            // a pulse reached the receiver
    std::int32_t arrivalPulse = 0;
    std::int32_t arrivalOffset = 0;
    bool stoppedByChart = false;  // that arrival's marker no longer fits the chart

    bool stopped() const { return stoppedBySource || stoppedByReceiver || stoppedByChart; }
};

// How Start ended.
enum class StartOutcome { Started, Refused, Declined };

class Simulation {
  public:
    // decimalSeparator: the user's regional one, for the readouts.
    Simulation(Display& display, Dialogs& dialogs, std::string decimalSeparator = ".");

    // The window's creation: wave speed, velocities from the sliders, the three readouts, and
    // the scene and both charts blackened.
    void FormCreate();

    // Menu commands.
    StartOutcome Start1Click();
    void Pauza1Click();        // timer off
    void Kontynuacja1Click();  // timer on

    // A slider moved by the user to a new position.
    void suwakv1Change(int position);
    void suwakv2Change(int position);
    void suwakfChange(int position);

    // The user selected an item of the option group; nothing else happens until Start reads it.
    void selectOption(int itemIndex);

    // One timer tick: the frame for the current simTime, then simTime += timeStep.
    TickReport Timer1Timer();

    // The end of a run: the timer off and the controls unlocked.
    void stopRun();

    // Whether the frame leaves out the wavefronts that cannot touch a pixel of the scene (on by
    // default). Off, every circle is drawn: the pictures are the same, only slower.
    void setSkipHiddenWavefronts(bool skip) { skipHidden_ = skip; }

    const SimulationState& state() const { return state_; }
    SimulationState& state() { return state_; }  // for benchmarks and tests that set up a frame
    const ControlPanel& panel() const { return panel_; }

  private:
    void rysuj1(TickReport& report);
    void composeScene(FrameBitmap& frame);
    void impulsy(TickReport& report);

    Display& display_;
    Dialogs& dialogs_;
    std::string separator_;
    SimulationState state_;
    ControlPanel panel_;
    bool skipHidden_ = true;
};

}  // namespace sonicle2
