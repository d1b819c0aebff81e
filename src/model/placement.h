// Where the source and the receiver stand at simTime 0, and the run's derived constants.
#pragma once

#include <cstdint>

#include "model/motion_option.h"

namespace sonicle2 {

struct StartPositions {
    std::int32_t sourceStartX;
    std::int32_t receiverStartX;
    friend constexpr bool operator==(StartPositions, StartPositions) = default;
};

// The eleven placement cases, tested in order, for source velocity s, receiver velocity r,
// motion option m and track length L. With the option approaching, the faster mover starts at
// the end both move from and catches the slower one at the far end; with receding both start
// together there; with approaching and receding (and whenever the signs differ) the two meet
// at the middle of the track, x = 300.
StartPositions placeMovers(double s, double r, MotionOption m, std::int32_t trackLength);

// 1 / waveSpeed, stored as double: 0.1.
double timeStepFor(double waveSpeed);

// (60 - position) times the stored timeStep: position 21 gives 3.9000000000000004, not 3.9.
double pulsePeriodFor(int frequencyPosition, double timeStep);

// Round(0.5 * m) + 4 with m the larger of |s| and |r|: 4, 4, 5, 6, 6, 6, 7 for m = 0..6.
std::int32_t chartScaleFor(double s, double r);

}  // namespace sonicle2
