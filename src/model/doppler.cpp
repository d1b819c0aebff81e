/*
 * Both formulas are worked in extended precision and rounded to double once, on return.
 */
#include "model/doppler.h"

#include "numeric/arithmetic.h"

namespace sonicle2 {

double emittedFrequencyInF0(int frequencyPosition) {
    return static_cast<double>(ext{40} / static_cast<ext>(60 - frequencyPosition));
}

double receivedFrequencyRatio(double waveSpeed, double sourceVelocity, double receiverVelocity,
                              ReceiverSide side) {
    const ext c = waveSpeed;
    // A source at exactly the wave speed makes this divisor zero; measureStream drops the
    // non-finite ratio.
    if (side == ReceiverSide::RightOfSource)
        return static_cast<double>((c - receiverVelocity) / (c - sourceVelocity));
    return static_cast<double>((c + receiverVelocity) / (c + sourceVelocity));
}

}  // namespace sonicle2
