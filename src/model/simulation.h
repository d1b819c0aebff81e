// The Doppler simulation, driven one call at a time by whoever shows it: the window, the trace
// tool, a test. It computes and returns; it draws nothing and asks nobody anything, and it never
// reads a clock, so a run can be stepped frame by frame and always gives the same frames.
//
// A run: the velocities are set from the sliders as they move; Start asks checkStart() what to
// ask the user, then calls start(); every 20 ms while the control state is ticking, tick()
// returns one frame and what it did.
#pragma once

#include <optional>
#include <vector>

#include "model/arrivals.h"
#include "model/control_state.h"
#include "model/marked_text.h"
#include "model/motion_option.h"
#include "model/shapes.h"
#include "model/simulation_state.h"

namespace sonicle2 {

// "recedind" is the program's own spelling in this message, kept on purpose: the message is shown
// exactly as the program has always shown it.
inline constexpr char kEqualVelocitiesMessage[] =
    N_("V source = V receiver and Option = approaching and recedind. Change velocity or option.");
inline constexpr char kOppositeSignsMessage[] =
    N_("V source and V receiver with opposite signs. The only option: approaching and receding. "
       "Continue ?");

// What Start must ask before a run can begin.
enum class StartCheck {
    Go,                     // nothing: start at once
    RefuseEqualVelocities,  // an error box; the run cannot start
    AskOppositeSigns,       // a Yes/No question; Yes starts with ApproachingAndReceding
};

// Why the run ended in a tick; more than one can hold at once.
struct RunEnd {
    bool sourceLeftTrack = false;
    bool receiverLeftTrack = false;
    bool receivedChartFull = false;
    bool any() const { return sourceLeftTrack || receiverLeftTrack || receivedChartFull; }
    friend bool operator==(const RunEnd&, const RunEnd&) = default;
};

// Where the receiver stands relative to the source, in the last frame drawn. Where the two stand
// at the same x, the side before holds.
enum class ReceiverSide { RightOfSource, LeftOfSource };

// Whether a tick lists its frame's shapes. A caller that shows no scene (the trace tool) skips
// them: positions, counts, marks and arrivals are the same either way.
enum class SceneOutput { Compose, Skip };

// What one tick did.
struct TickResult {
    double frameTime = 0;             // the simTime the frame shows
    Scene scene;                      // empty when the tick was told to skip it
    std::int32_t emittedMarkRow = 0;  // this frame's mark on the emitted-pulse chart
    // The pulse whose emission this frame is the first to mark (every frame of a pulse period
    // marks the same row again).
    std::optional<std::int32_t> newEmittedPulse;
    ReceiverSide receiverSide = ReceiverSide::RightOfSource;
    // This frame is the run's first to show the receiver on the other side of the source than
    // at the start: the pass. Later changes of side (a slider moved after the end) are not.
    bool pass = false;
    // Marked on the received-pulse chart, in the order of their pulse numbers. Slower than
    // sound at most one a frame, in the order emitted; faster than sound any number, in any
    // order.
    std::vector<Arrival> arrivals;
    RunEnd end;
    // The run was started in the faster-than-sound mode: its received chart shades the two
    // streams and marks the pass (model/pulse_charts.h). Off, the charts are as they always were.
    bool showsStreams = false;
    // In such a run, once: the received chart's row of the pass, in the frame that first knows it
    // (the pass's, or, where the pass comes before any arrival, the first arrival's: the chart's
    // time runs from it). A pass more than a row before the first arrival, above the chart's
    // top, is marked in its top rows: kTopPassMarkRow.
    std::optional<std::int32_t> passMarkRow;
    inline static constexpr std::int32_t kTopPassMarkRow = 1;
};

class Simulation {
  public:
    Simulation();

    // A velocity slider moved to a position (pixels per time unit: -6..6, or -20..20 faster
    // than sound), held to the range.
    void setSourceVelocity(int position);
    void setReceiverVelocity(int position);

    // "Faster than sound": the velocities range over -20..20 instead of -6..6, and the arrival
    // step takes the pulses in any order. Off by default. Turning it off brings a velocity
    // beyond the narrower range to its nearest end. A run in progress keeps the arrival step it
    // started with.
    void setSupersonic(bool on);
    bool supersonic() const { return supersonic_; }

    // What Start must ask for the current velocities with this motion option.
    StartCheck checkStart(MotionOption option) const;

    // Starts a run with the frequency slider's position and the motion option the run uses
    // (after a Yes to the opposite-signs question, ApproachingAndReceding). The first tick shows
    // simTime 0. While a run is in progress (Running, Paused) Start is not reachable, and this
    // does nothing.
    void start(int frequencyPosition, MotionOption option);

    void pause();
    void resume();

    // Composes and returns the frame for the current simTime, then adds timeStep. Meant for a
    // started run: before the first start there is no pulse period to run on.
    TickResult tick(SceneOutput output = SceneOutput::Compose);

    ControlState controlState() const { return control_; }
    // The simTime of the run's pass, once a frame has shown it.
    std::optional<double> passTime() const { return passTime_; }
    const SimulationState& state() const { return state_; }
    // For benchmarks and tests that set up a moment of a run directly.
    SimulationState& state() { return state_; }

  private:
    SimulationState state_;
    ControlState control_ = ControlState::Idle;
    std::int32_t markedEmittedCount_ = -1;  // emittedCount of the last frame drawn in this run
    ReceiverSide receiverSide_ = ReceiverSide::RightOfSource;
    bool supersonic_ = false;
    bool runInAnyOrder_ = false;  // the arrival step of the run started
    ArrivalsInAnyOrder anyOrder_;
    ReceiverSide startSide_ = ReceiverSide::RightOfSource;
    std::optional<double> passTime_;
    std::int32_t lastPulseBeforePass_ = 0;  // the last pulse emitted in a frame before the pass
    bool passMarked_ = false;               // the run's passMarkRow has been given
};

}  // namespace sonicle2
