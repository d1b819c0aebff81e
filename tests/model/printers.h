// How GoogleTest shows the core's values in a failure message: by name and by field instead of
// as raw bytes.
#pragma once

#include <ostream>

#include "model/arrivals.h"
#include "model/control_state.h"
#include "model/motion_option.h"
#include "model/placement.h"
#include "model/shapes.h"
#include "model/simulation.h"
#include "model/simulation_state.h"
#include "model/wavefronts.h"

namespace sonicle2 {

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print. The switch has no default: a value outside the enumerators
// falls through to the last line and is shown as a number.
inline void PrintTo(MotionOption m, std::ostream* out) {
    switch (m) {
        case MotionOption::Approaching:
            *out << "Approaching";
            return;
        case MotionOption::Receding:
            *out << "Receding";
            return;
        case MotionOption::ApproachingAndReceding:
            *out << "ApproachingAndReceding";
            return;
    }
    *out << "MotionOption " << static_cast<int>(m);
}

inline void PrintTo(StartCheck c, std::ostream* out) {
    switch (c) {
        case StartCheck::Go:
            *out << "Go";
            return;
        case StartCheck::RefuseEqualVelocities:
            *out << "RefuseEqualVelocities";
            return;
        case StartCheck::AskOppositeSigns:
            *out << "AskOppositeSigns";
            return;
    }
    *out << "StartCheck " << static_cast<int>(c);
}

inline void PrintTo(ControlState s, std::ostream* out) {
    *out << controlStateName(s);
}

// The conversion to int makes a byte-sized channel print as a number; a stream would write it as a
// character.
inline void PrintTo(Rgb c, std::ostream* out) {
    *out << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

inline void PrintTo(Box b, std::ostream* out) {
    *out << "box(" << b.x1 << "," << b.y1 << "," << b.x2 << "," << b.y2 << ")";
}

// Uses the overloads for Box and Rgb, which have to be declared above it. A kind that is neither
// FilledBox nor Circle is printed as a Mach cone.
inline void PrintTo(const Shape& s, std::ostream* out) {
    *out << (s.kind == Shape::Kind::FilledBox ? "filled box "
             : s.kind == Shape::Kind::Circle  ? "circle "
                                              : "Mach cone ");
    PrintTo(s.box, out);
    *out << " pen ";
    PrintTo(s.pen, out);
    *out << " width " << s.penWidth;
    // The fill colour is shown only for filled shapes.
    if (s.filled) {
        *out << " fill ";
        PrintTo(s.fill, out);
    }
}

inline void PrintTo(Wavefront w, std::ostream* out) {
    *out << "{centre " << w.centerX << ", radius " << w.radius << "}";
}

inline void PrintTo(Arrival a, std::ostream* out) {
    *out << "{pulse " << a.pulse << ", offset " << a.offset << "}";
}

inline void PrintTo(StartPositions p, std::ostream* out) {
    *out << "{source " << p.sourceStartX << ", receiver " << p.receiverStartX << "}";
}

// The flags print as 0 or 1, so a run ended by the source alone reads {source left 1, receiver
// left 0, chart full 0}.
inline void PrintTo(const RunEnd& e, std::ostream* out) {
    *out << "{source left " << e.sourceLeftTrack << ", receiver left " << e.receiverLeftTrack
         << ", chart full " << e.receivedChartFull << "}";
}

inline void PrintTo(const SimulationState& s, std::ostream* out) {
    // With the default six digits 3.9000000000000004 and 3.9 would look the same, and a failed
    // comparison would show two equal states. The call returns the old precision, which is kept
    // for the end.
    const std::streamsize precision = out->precision(17);  // every bit of the doubles
    *out << "{simTime " << s.simTime << ", firstArrivalTime " << s.firstArrivalTime
         << ", pulsePeriod " << s.pulsePeriod << ", timeStep " << s.timeStep << ", sourceStartX "
         << s.sourceStartX << ", receiverStartX " << s.receiverStartX << ", trackLength "
         << s.trackLength << ", sourceX " << s.sourceX << ", receiverX " << s.receiverX
         << ", dotRadius " << s.dotRadius << ", emittedCount " << s.emittedCount
         << ", receivedCount " << s.receivedCount << ", waveRadius " << s.waveRadius
         << ", sourceVelocity " << s.sourceVelocity << ", receiverVelocity " << s.receiverVelocity
         << ", waveSpeed " << s.waveSpeed << ", waveCenterX " << s.waveCenterX << ", chartScale "
         << s.chartScale << "}";
    // The stream belongs to the caller, so its precision is put back for whatever is printed next.
    out->precision(precision);
}

}  // namespace sonicle2
