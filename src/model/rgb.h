// Colours as 8-bit red, green and blue, and the few the program paints with.
#pragma once

#include <cstdint>

namespace sonicle2 {

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};     // the source, its wavefronts, emitted pulses
inline constexpr Rgb kAqua{0, 255, 255};  // the receiver, received pulses
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};  // the Mach cone

}  // namespace sonicle2
