// A set-up as one line of text, the same on every front end and in every locale: what the
// controls show and what a lesson needs beyond them, for a link, a command line or a clipboard.
//
//   v=1&option=both&source=0.3&receiver=-0.2&frequency=1.25&speed=1/2&sounds=emitted,clicks&lang=pl
//
// The velocities are fractions of the wave speed as the readouts show them (-0.6 to 0.6 in
// steps of 0.1; -2.0 to 2.0 with supersonic=1, "Faster than sound"), the frequency is the frequency
// readout's value in f0 with two decimals, and the decimal point is always '.'. Keys come in any
// order and each may be left out, taking the value of a window just opened. Reading either gives a
// whole set-up or refuses the text with one line that names the key and the values it takes:
// nothing is ever half read.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/motion_option.h"

namespace sonicle2 {

struct RunSetup {
    MotionOption option = MotionOption::ApproachingAndReceding;
    int sourcePosition = 0;  // the velocity sliders' positions, -6..6 (-20..20 faster than sound)
    int receiverPosition = 0;
    int frequencyPosition = 20;  // the frequency slider's, 20..40
    int speedDivisor = 1;        // 1, 2 or 4
    bool emittedTone = false;
    bool receivedTone = false;
    bool pulseClicks = false;
    bool graphOpen = false;
    bool startAtOnce = false;
    bool supersonic = false;  // Tools > "Faster than sound"; set before the velocities
    // The texts' language, a code of languages() (present/texts.h); empty: the language stays
    // as the user chose it.
    std::string_view language = {};

    friend bool operator==(const RunSetup&, const RunSetup&) = default;
};

// The version this program writes and reads.
inline constexpr int kSetupVersion = 1;
// A longer text is refused before it is looked at: no set-up comes near it.
inline constexpr std::size_t kSetupMaxLength = 1000;

struct SetupRefusal {
    std::string message;  // one line, printable ASCII, without a full stop
};

using SetupReading = std::variant<RunSetup, SetupRefusal>;

// Reads a set-up string. Percent-encoded bytes ("%3D") in keys and values are decoded.
SetupReading readSetup(std::string_view text);

// Reads what a person pasted or typed: a set-up string, or a whole address with the set-up
// after its '#'; blanks around it are ignored.
SetupReading readSetupOrLink(std::string_view text);

// The canonical string: v, option, source, receiver and frequency always, in that order, then
// the other keys where they differ from a window just opened. readSetup() of it gives the same
// set-up back, and writeSetup() of that the same string.
std::string writeSetup(const RunSetup& setup);

// The address with its own set-up (anything after a '#') replaced by this one.
std::string setupLink(std::string_view address, const RunSetup& setup);

// The texts a set-up shows its values in: a velocity slider's position as a fraction of the
// wave speed ("-0.2"), the frequency slider's as the readout shows it ("1.25"), and the option.
std::string setupVelocityText(int position);
std::string setupFrequencyText(int position);
const char* setupOptionText(MotionOption option);

}  // namespace sonicle2
