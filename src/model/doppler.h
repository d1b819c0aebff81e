// The textbook Doppler formulas the program's measurements and sound are compared with.
//
// Frequencies are given as multiples of f0, the emitted frequency at the frequency slider's left
// end (pulse period 4.0 time units): a frequency slider at position p emits 40 / (60 - p) f0.
// With c the wave speed and the velocities positive to the right, a receiver to the right of the
// source hears the pulses that travel right, and receives (c - v_r) / (c - v_s) times the emitted
// frequency; to the left of it, (c + v_r) / (c + v_s) times.
#pragma once

#include "model/simulation.h"

namespace sonicle2 {

// 40 / (60 - p): 1 at p = 20, 2 at p = 40.
double emittedFrequencyInF0(int frequencyPosition);

// The received frequency as a multiple of the emitted one.
double receivedFrequencyRatio(double waveSpeed, double sourceVelocity, double receiverVelocity,
                              ReceiverSide side);

}  // namespace sonicle2
