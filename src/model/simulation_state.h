// The simulation's variables, in model units: positions are pixels of the 600 x 360 scene from
// its left edge, +x to the right, the track along row 180 from x = 5 to x = 595; time is in time
// units, one tick adding timeStep = 0.1; velocities are pixels per time unit, positive to the
// right; chartScale is pixels per time unit down the two 60 x 480 pulse charts.
#pragma once

#include <cstdint>

namespace sonicle2 {

struct SimulationState {
    double simTime = 0;           // time of the frame being composed; only ever grows by timeStep
    double firstArrivalTime = 0;  // simTime of the run's first arrival
    double pulsePeriod = 0;       // time between two emitted pulses
    double timeStep = 0;          // added to simTime once per tick
    std::int32_t sourceStartX = 0;
    std::int32_t receiverStartX = 0;
    std::int32_t trackLength = 0;  // 590 during a run
    std::int32_t sourceX = 0;      // positions in the last frame drawn
    std::int32_t receiverX = 0;
    std::int32_t dotRadius = 0;      // 5 during a run
    std::int32_t emittedCount = 0;   // whole pulse periods elapsed at simTime
    std::int32_t receivedCount = 0;  // pulses that reached the receiver this run
    std::int32_t waveRadius = 0;     // the newest wavefront of the last frame drawn
    double sourceVelocity = 0;       // the source slider's position
    double receiverVelocity = 0;     // the receiver slider's position
    double waveSpeed = 10;           // pixels per time unit
    std::int32_t waveCenterX = 0;    // the newest wavefront's centre
    std::int32_t chartScale = 0;     // 4..7 during a run

    friend bool operator==(const SimulationState&, const SimulationState&) = default;
};

}  // namespace sonicle2
