// The wavefronts of one frame. Pulse i (i = 0, 1, 2, ...) leaves the source at time
// i * pulsePeriod from where the source stood then, and its circle grows at waveSpeed.
//
// Pulse 0's radius is rounded, later ones are truncated: they can be one pixel smaller than
// their age suggests (at tick 81 of a 4.0 period pulse 0 has radius 81, pulse 1 radius 40).
#pragma once

#include <cstdint>

#include "model/simulation_state.h"
#include "numeric/arithmetic.h"

namespace sonicle2 {

struct Wavefront {
    std::int32_t centerX;
    std::int32_t radius;
    friend constexpr bool operator==(Wavefront, Wavefront) = default;
};

// Pulse 0, centred on sourceStartX with radius Round(waveSpeed * simTime).
Wavefront firstWavefront(const SimulationState& s);

// Pulse i >= 1: radius Trunc((simTime - i * pulsePeriod) * waveSpeed), centre
// sourceStartX + Round((sourceVelocity * pulsePeriod) * i).
Wavefront wavefrontOf(const SimulationState& s, std::int64_t i);  // inline, below

// The circles of the pulses i >= 1 at one moment, with what their formulas share worked out
// once (the moment, the period, the wave's speed and sourceVelocity * pulsePeriod): of(i) gives
// wavefrontOf(s, i) to the bit, for a frame of many pulses.
class PulseCircles {
  public:
    explicit PulseCircles(const SimulationState& s)
        : simTime_(s.simTime),
          pulsePeriod_(s.pulsePeriod),
          waveSpeed_(s.waveSpeed),
          sourceStep_(static_cast<ext>(s.sourceVelocity) * s.pulsePeriod),
          sourceStartX_(s.sourceStartX) {}
    Wavefront of(std::int64_t i) const {
        const std::int32_t radius = Trunc(age(i) * waveSpeed_);
        return {addSat(sourceStartX_, Round(travelled(i))), radius};
    }

    // Pulse i's centre and radius before they are rounded to pixels: each lies within one pixel
    // of the drawn one.
    struct Unrounded {
        ext centerX, radius;
    };
    Unrounded unrounded(std::int64_t i) const {
        return {travelled(i) + sourceStartX_, age(i) * waveSpeed_};
    }

  private:
    ext age(std::int64_t i) const { return simTime_ - static_cast<ext>(i) * pulsePeriod_; }
    ext travelled(std::int64_t i) const { return sourceStep_ * static_cast<ext>(i); }

    ext simTime_;
    ext pulsePeriod_;
    ext waveSpeed_;
    ext sourceStep_;  // sourceVelocity * pulsePeriod
    std::int32_t sourceStartX_;
};

inline Wavefront wavefrontOf(const SimulationState& s, std::int64_t i) {
    return PulseCircles(s).of(i);
}

// Whether the circle's outline, drawn with a 2-pixel pen, can touch a pixel of the 600 x 360
// scene. It cannot when it lies wholly outside the scene or wholly contains it; the test keeps a
// 3-pixel margin on both sides, so it only ever leaves out circles that draw nothing. A circle
// whose centre or radius is held at the end of the 32-bit range is not drawn either.
bool touchesScene(Wavefront w);

// The pulses 1..emittedCount whose circles may touch the scene: [first, last] (empty when
// first > last). Older pulses are larger, and their circles grow faster (1 px per tick) than
// their centres move (at most 0.6 px per tick), so those that contain the whole scene are the
// oldest ones and those wholly outside it (a source far beyond the track) the newest ones: both
// ends are found by bisection and the frame's cost stays flat however many pulses there are.
// Every pulse outside the range fails touchesScene as well.
struct PulseRange {
    std::int64_t first;
    std::int64_t last;
};
PulseRange visiblePulses(const SimulationState& s);

}  // namespace sonicle2
