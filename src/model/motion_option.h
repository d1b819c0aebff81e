// How the source and the receiver move relative to each other: the three items of the option
// group, in their order on screen.
#pragma once

namespace sonicle2 {

enum class MotionOption {
    Approaching = 0,             // the faster one catches the slower one at the far end
    Receding = 1,                // both start together and the faster one pulls away
    ApproachingAndReceding = 2,  // they meet at the middle of the track and separate
};

inline constexpr MotionOption kMotionOptions[] = {MotionOption::Approaching, MotionOption::Receding,
                                                  MotionOption::ApproachingAndReceding};

}  // namespace sonicle2
