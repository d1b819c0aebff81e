// The three readouts beside the sliders, as texts. The decimal separator is the user's regional
// one, passed in by the window layer ("." or "," or any other).
#pragma once

#include <string>
#include <string_view>

namespace sonicle2 {

inline constexpr std::string_view kSuffixAtCreation = " [V wave]";   // until the slider first moves
inline constexpr std::string_view kSuffixAfterChange = " [v fali]";  // from then on, for good
inline constexpr std::string_view kFrequencySuffix = " [f0]";

// The velocity as a fraction of the wave speed, in the shortest form with at most 15 significant
// digits ("-0.6", "0", "0.1"), followed by the suffix.
std::string velocityReadout(int position, double waveSpeed, std::string_view suffix,
                            std::string_view decimalSeparator);

// The emitted frequency in units of f0, the frequency at slider position 20, with two decimals:
// the period is (60 - position) time steps, so the ratio is 40 / (60 - position):
// 1.00 at 20, 1.03 at 21, 1.33 at 30, 2.00 at 40.
std::string frequencyReadout(int position, std::string_view decimalSeparator);

// Faster than sound: the source's Mach number M = |velocity| / waveSpeed, as the velocity
// readout writes it ("M = 1.5"), and from M = 1 on the Mach cone's half-angle asin(1 / M) in
// degrees with one decimal ("M = 1.5, cone 41.8°"). The pattern comes translated.
std::string machReadout(int sourcePosition, double waveSpeed, std::string_view decimalSeparator);

}  // namespace sonicle2
