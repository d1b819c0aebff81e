// A random user session played on the simulation the way the main window plays it, with the
// program's invariants checked after every event and every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/placement.h"
#include "model/simulation.h"
#include "model/slider_ranges.h"
#include "model/wavefronts.h"
#include "numeric/arithmetic.h"
#include "random_events.h"

namespace sonicle2::testing {

// What the sessions of one seed did, so that the test can tell they did something.
struct Coverage {
    long ticks = 0;
    // These ticks are counted in ticks as well.
    long ticksAfterEnd = 0;
    long startsAccepted = 0;
    long startsRefused = 0;
    long startsDeclined = 0;
    long arrivals = 0;
    // Counts frames rather than runs: a frame after Resume that still finds a mover off the track
    // adds another one.
    long trackEnds = 0;
    long chartEnds = 0;

    // Sums field by field, so a new counter has to be added here too.
    void add(const Coverage& o) {
        ticks += o.ticks, ticksAfterEnd += o.ticksAfterEnd, startsAccepted += o.startsAccepted;
        startsRefused += o.startsRefused, startsDeclined += o.startsDeclined;
        arrivals += o.arrivals, trackEnds += o.trackEnds, chartEnds += o.chartEnds;
    }
};

using Failure = std::optional<std::string>;

// Plays a session as the main window would: a disabled control takes no input, Start asks what
// checkStart says and starts only after Go or a Yes, and frames come only while the control
// state is ticking (also behind a modal box). Returns the first failure.
class Session {
  public:
    // Plays the events in order and stops at the first failure, naming the event's index and
    // description so that it can be found again in the session. The invariants are checked once
    // before the first event, which ties the initial values of the members below to those of a new
    // Simulation.
    Failure play(const std::vector<Event>& events) {
        if (Failure f = invariants())
            return "at creation: " + *f;
        for (size_t i = 0; i < events.size(); ++i) {
            if (Failure f = apply(events[i]))
                return "event " + std::to_string(i) + " (" + describe(events[i]) + "): " + *f;
        }
        return std::nullopt;
    }
    Coverage coverage;

  private:
    // The window's own controls: the positions of the sliders and the option item.
    int source_ = 0;
    int receiver_ = 0;
    int frequency_ = kFrequencyMin;
    MotionOption option_ = MotionOption::ApproachingAndReceding;

    Simulation sim_;
    // Until the first accepted Start the invariants ask only for Idle and leave the run constants
    // unchecked.
    bool started_ = false;
    // The value -1 makes pulse 0 the next one expected.
    int lastPulse_ = -1;  // of the run going on
    int lastOffset_ = 0;
    std::int32_t lastEmittedCount_ = 0;

    Failure tick() {
        // The control state, the time and the received count are read before the tick because the
        // tick changes them; the checks below compare old with new.
        const ControlState control = sim_.controlState();
        if (!isTicking(control))
            return std::nullopt;  // frames come only while the timer runs
        const double simTime = sim_.state().simTime;
        const std::int32_t received = sim_.state().receivedCount;
        const TickResult r = sim_.tick();
        const SimulationState& s = sim_.state();
        ++coverage.ticks;
        if (control == ControlState::RunningAfterEnd)
            ++coverage.ticksAfterEnd;

        // An exact comparison is right here, as the frame must show the very value the clock held
        // before it was advanced.
        if (r.frameTime != simTime)
            return "the frame shows another time than simTime";
        // Written as a negation so that a NaN fails as well.
        if (!(s.simTime > simTime))
            return "simTime did not advance";
        if (s.emittedCount < lastEmittedCount_)
            return "emittedCount fell";
        lastEmittedCount_ = s.emittedCount;

        // Even with both movers closing at 6 against sound at 10 and pulses 2.0 apart, arrivals
        // are 2.0 * (10 - 6) / (10 + 6) = 0.5 apart, which is five ticks.
        if (r.arrivals.size() > 1)
            return "more than one arrival in a frame slower than sound";
        if (!r.arrivals.empty()) {
            ++coverage.arrivals;
            // Pulses must arrive in order and without gaps, each one following the last one seen
            // in this run.
            if (r.arrivals.front().pulse != lastPulse_ + 1)
                return "pulse " + std::to_string(r.arrivals.front().pulse) + " arrived after " +
                       std::to_string(lastPulse_);
            // Pulse 0 sets the zero of the offsets, so its own must be 0; a later one may equal
            // the offset before it but not fall below it.
            if (r.arrivals.front().pulse == 0 ? r.arrivals.front().offset != 0
                                              : r.arrivals.front().offset < lastOffset_)
                return "an arrival's offset went back";
            // Pulses are numbered from 0, so after pulse 4 the count has to be 5.
            if (s.receivedCount != r.arrivals.front().pulse + 1)
                return "the arrival was not counted";
            // Updated only after the checks, which need the values of the previous arrival.
            lastPulse_ = r.arrivals.front().pulse;
            lastOffset_ = r.arrivals.front().offset;
        } else if (s.receivedCount != received) {
            return "receivedCount changed without an arrival";
        }

        // The ends 5 and 595 themselves are still on the track.
        const auto offTrack = [](std::int32_t x) { return x < 5 || x > 595; };
        if (r.end.sourceLeftTrack != offTrack(s.sourceX) ||
            r.end.receiverLeftTrack != offTrack(s.receiverX))
            return "a track end does not fit the positions";
        // An offset of exactly 480 still fits the chart; only a larger one ends the run, and only
        // in the frame of its arrival.
        if (r.end.receivedChartFull != (!r.arrivals.empty() && r.arrivals.front().offset > 480))
            return "the chart end does not fit the arrival";
        // The condition adds 0 or 1, so a frame in which both movers leave counts once.
        coverage.trackEnds += r.end.sourceLeftTrack || r.end.receiverLeftTrack;
        coverage.chartEnds += r.end.receivedChartFull;
        // A frame either ends the run or leaves the control state as it was. This also keeps
        // RunningAfterEnd from turning back into Running.
        if (sim_.controlState() != (r.end.any() ? ControlState::Ended : control))
            return std::string("a frame left the control state ") +
                   controlStateName(sim_.controlState());
        return sceneFits(r.scene, s);
    }

    // Checks the scene against the state after the tick. The order of the shapes is fixed:
    // background, source dot, receiver dot, then the rings. The size is tested first because the
    // fixed indices below rely on it.
    static Failure sceneFits(const Scene& scene, const SimulationState& s) {
        if (scene.shapes.size() < 3)
            return "the scene lacks its background or a dot";
        if (scene.shapes[0] != filledBox({0, 0, kSceneWidth, kSceneHeight}, kBlack))
            return "the background is not the whole scene in black";
        // The arithmetic saturates because a position can be held at the end of the 32-bit range,
        // where a plain x + 5 would overflow.
        const auto dotAt = [](std::int32_t x, Rgb colour) {
            return disc({subSat(x, 5), 175, addSat(x, 5), 185}, colour, 2);
        };
        if (scene.shapes[1] != dotAt(s.sourceX, kRed) ||
            scene.shapes[2] != dotAt(s.receiverX, kAqua))
            return "a dot is not where the frame placed it";
        // Pulses 0 to emittedCount make at most emittedCount + 1 rings; fewer are fine, since
        // waves that cannot be seen are left out. The sum is done in 64 bits so that adding 1
        // cannot overflow.
        if (static_cast<std::int64_t>(scene.shapes.size()) - 3 > std::int64_t{s.emittedCount} + 1)
            return "more rings than pulses";
        for (size_t i = 3; i < scene.shapes.size(); ++i) {
            const Shape& ring = scene.shapes[i];
            const Box b = ring.box;
            if (ring.kind != Shape::Kind::Circle || ring.filled || ring.pen != kRed ||
                ring.penWidth != 2)
                return "a wavefront is not a red 2 px outline";
            // The rows have to lie evenly about the track row, and the box has to be as wide as it
            // is high.
            if (b.y1 + b.y2 != 2 * kTrackRow || b.x2 - b.x1 != b.y2 - b.y1)
                return "a wavefront is not a circle on the track";
            // Centre and radius are recovered from the box: x from -35 to 45 gives centre 5 and
            // radius 40.
            if (!touchesScene({(b.x1 + b.x2) / 2, (b.x2 - b.x1) / 2}))
                return "a wavefront that cannot touch the scene is in it";
        }
        return std::nullopt;
    }

    // If a frame ends the run part way, the remaining calls do nothing, because tick returns at
    // once when the state is not ticking.
    Failure ticks(int n) {
        for (int i = 0; i < n; ++i)
            if (Failure f = tick())
                return f;
        return std::nullopt;
    }

    // yes is the user's answer to the question about opposite signs, and ticksBehindBox is how
    // many timer ticks pass while a box is open. Neither matters when checkStart says Go.
    Failure start(bool yes, int ticksBehindBox) {
        if (!canStart(sim_.controlState()))
            return std::nullopt;
        // Asked once, before the ticks behind the box. Those may end the run going on, but they do
        // not touch the sliders or the option that the answer is about.
        const StartCheck check = sim_.checkStart(option_);
        if (check != StartCheck::Go) {
            // The box is modal: while it is open the frames go on if the timer runs.
            if (Failure f = ticks(ticksBehindBox))
                return f;
        }
        // A refusal is right only for equal velocities other than 0 with the third option, so all
        // three conditions are verified against the session's own controls.
        if (check == StartCheck::RefuseEqualVelocities) {
            if (source_ != receiver_ || source_ == 0 ||
                option_ != MotionOption::ApproachingAndReceding)
                return "refused a run that can pass";
            ++coverage.startsRefused;
            return std::nullopt;
        }
        // The product is negative only when the signs differ and neither mover is at rest.
        if (check == StartCheck::AskOppositeSigns) {
            if (source_ * receiver_ >= 0 || option_ == MotionOption::ApproachingAndReceding)
                return "asked about signs that are not opposite";
            // After a No nothing is started and the option keeps its old value.
            if (!yes) {
                ++coverage.startsDeclined;
                return std::nullopt;
            }
            option_ = MotionOption::ApproachingAndReceding;  // the group shows the third item
        }
        // Only the frequency and the option are handed over here; the velocities reached the
        // simulation when the sliders moved.
        sim_.start(frequency_, option_);
        ++coverage.startsAccepted;
        started_ = true;
        // The new run counts its pulses from 0 again, so what was remembered of the old run would
        // make its first frames fail.
        lastPulse_ = -1, lastOffset_ = 0, lastEmittedCount_ = 0;

        const SimulationState& s = sim_.state();
        if (sim_.controlState() != ControlState::Running)
            return "an accepted Start did not leave the run running";
        if (s.simTime != 0 || s.receivedCount != 0)
            return "the run's clock or counter was not reset";
        if (s.pulsePeriod != pulsePeriodFor(frequency_, s.timeStep))
            return "the period is not that of the frequency slider";
        if (s.chartScale != chartScaleFor(source_, receiver_))
            return "the chart scale is not that of the velocities";
        // Compares with the placement for the option actually used, which after a Yes is the third
        // one rather than the one chosen before.
        if (placeMovers(source_, receiver_, option_, s.trackLength) !=
            StartPositions{s.sourceStartX, s.receiverStartX})
            return "the movers are not placed for the sliders and the option";
        return std::nullopt;
    }

    Failure pauseOrResume(bool pause) {
        if (!canPauseOrResume(sim_.controlState()))
            return std::nullopt;
        // This has to be a copy; a reference would compare the state with itself.
        const SimulationState before = sim_.state();
        pause ? sim_.pause() : sim_.resume();
        if (!(sim_.state() == before))
            return "Pause or Resume changed the simulation state";
        return std::nullopt;
    }

    Failure apply(const Event& e) {
        // Read once before the event is handled. While the settings are locked a slider or option
        // event is dropped altogether, as a disabled control would do.
        const bool unlocked = settingsUnlocked(sim_.controlState());
        Failure failure;
        switch (e.kind) {
            case Event::SourceSlider:
                if (unlocked) {
                    // The control and the simulation change together, since the invariants demand
                    // equal values after the event.
                    source_ = e.value;
                    sim_.setSourceVelocity(e.value);
                }
                break;
            case Event::ReceiverSlider:
                if (unlocked) {
                    receiver_ = e.value;
                    sim_.setReceiverVelocity(e.value);
                }
                break;
            case Event::FrequencySlider:
                // Only the control changes; the simulation gets the frequency at the next Start.
                if (unlocked)
                    frequency_ = e.value;
                break;
            case Event::Option:
                if (unlocked)
                    option_ = kMotionOptions[e.value];
                break;
            case Event::StartYes:
                failure = start(true, 0);
                break;
            case Event::StartNo:
                failure = start(false, 0);
                break;
            case Event::StartWithTicksBehindTheBox:
                failure = start(true, e.value);
                break;
            case Event::Pause:
                failure = pauseOrResume(true);
                break;
            case Event::Resume:
                failure = pauseOrResume(false);
                break;
            case Event::Ticks:
            case Event::HelpWithTicks:  // the frames go on behind the modal Help window
                failure = ticks(e.value);
                break;
        }
        // A failure of the event itself is reported first. Otherwise the invariants are checked,
        // even when the event was ignored.
        if (failure)
            return failure;
        return invariants();
    }

    Failure invariants() const {
        const ControlState control = sim_.controlState();
        const SimulationState& s = sim_.state();
        // Holds from creation on and in every control state, because velocities change only
        // through the slider events.
        if (s.sourceVelocity != source_ || s.receiverVelocity != receiver_)
            return "the velocities are not the sliders' positions";
        if (s.waveSpeed != 10)
            return "the wave speed changed";
        if (!started_) {
            if (control != ControlState::Idle)
                return "left Idle without a Start";
            return std::nullopt;
        }
        // Once a run has been started, no event leads back to Idle.
        if (control == ControlState::Idle)
            return "back in Idle";
        if (s.trackLength != 590 || s.dotRadius != 5 || s.timeStep != 0.1)
            return "run constants changed";
        // The slider's ends give the limits: frequency 20 means a period of 4.0 and frequency 40
        // one of 2.0. The negation makes a NaN fail too.
        if (!(s.pulsePeriod >= 2.0 && s.pulsePeriod <= 4.0))
            return "pulsePeriod out of range";
        // The scale depends on the larger speed alone, from 4 at rest to 7 at speed 6.
        if (s.chartScale < 4 || s.chartScale > 7)
            return "chartScale out of range";
        if (s.sourceStartX < 5 || s.sourceStartX > 595 || s.receiverStartX < 5 ||
            s.receiverStartX > 595)
            return "a start position off the track";
        // Ended and RunningAfterEnd are left out, since a mover may be off the track there. While
        // simTime is still 0 no frame of the run has been drawn, so the positions are not checked
        // yet.
        if (control == ControlState::Running || control == ControlState::Paused) {
            // No frame of a run that has not ended shows a mover off the track, and none has
            // filled the chart.
            if (s.simTime > 0 &&
                (s.sourceX < 5 || s.sourceX > 595 || s.receiverX < 5 || s.receiverX > 595))
                return "a run goes on with a mover off the track";
        }
        return std::nullopt;
    }
};

}  // namespace sonicle2::testing
