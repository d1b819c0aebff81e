// The positions the three sliders can take. A velocity slider's position is the velocity in
// pixels per time unit (tenths of the wave speed); the frequency slider's position p gives the
// pulse period (60 - p) time steps.
#pragma once

namespace sonicle2 {

inline constexpr int kVelocityMin = -6;
inline constexpr int kVelocityMax = 6;
inline constexpr int kFrequencyMin = 20;
inline constexpr int kFrequencyMax = 40;

// With "Faster than sound" on, the velocity sliders reach twice the wave speed.
inline constexpr int kSupersonicVelocityMin = -20;
inline constexpr int kSupersonicVelocityMax = 20;

constexpr int velocityMin(bool supersonic) {
    return supersonic ? kSupersonicVelocityMin : kVelocityMin;
}
constexpr int velocityMax(bool supersonic) {
    return supersonic ? kSupersonicVelocityMax : kVelocityMax;
}

}  // namespace sonicle2
