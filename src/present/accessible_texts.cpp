/*
 * Holds a fixed table of names and descriptions for the main window's parts and hands it out
 * whole, as a view. Nothing is looked up, translated or copied here: a caller matches entries to
 * its parts by object name.
 */
#include "present/accessible_texts.h"

namespace sonicle2 {
namespace {

// Each choice of the Opcje1 group has its own entry, the group's name followed by Item and an
// index from 0. A slider, its caption and its readout are separate entries too: suwakv1 is
// described by what it sets, Label1 as its caption and Label2 as the value shown. The velocity
// sliders count in tenths, so -6 to 6 means -0.6 to 0.6 of the wave speed. These numbers are plain
// text, so a changed slider range has to be changed here as well.
constexpr AccessibleText kTexts[] = {
    {"MainMenu1", "Menu",
     "Start, Pause, Resume, Exit and Help; Alt with the underlined letter chooses one"},
    {"Opcje1", "Motion option",
     "How the source and the receiver move; the arrow keys choose among the three"},
    {"Opcje1Item0", "Approaching",
     "The source and the receiver approach each other for the whole run"},
    {"Opcje1Item1", "Receding", "The source and the receiver move apart for the whole run"},
    {"Opcje1Item2", "Approaching and receding",
     "The source and the receiver approach, pass each other and move apart"},
    {"suwakv1", "Source velocity",
     "Velocity of the red source in tenths of the wave speed, -6 to 6, positive to the right; "
     "Right raises it"},
    {"suwakv2", "Receiver velocity",
     "Velocity of the aqua receiver in tenths of the wave speed, -6 to 6, positive to the "
     "right; Right raises it"},
    {"suwakf", "Frequency",
     "Frequency of the emitted pulses, 20 to 40; the readout shows it in f0, the frequency at "
     "the left end; Right raises it"},
    {"Label1", "V source", "Caption of the source velocity slider"},
    {"Label3", "V receiver", "Caption of the receiver velocity slider"},
    {"Label8", "frequency", "Caption of the frequency slider"},
    {"Label2", "Source velocity", "Source velocity as a fraction of the wave speed"},
    {"Label4", "Receiver velocity", "Receiver velocity as a fraction of the wave speed"},
    {"Label9", "Frequency",
     "Frequency of the emitted pulses in f0, the frequency at the slider's left end"},
    {"machReadout", "Mach number",
     "Faster than sound: the source's velocity over the wave speed, and the half-angle of the "
     "cone its wavefronts form"},
    {"Label5", "Impulsy", "Pulses: the title of the two pulse charts"},
    {"Label6", "wysłane", "Emitted: the key of the chart of emitted pulses, in red"},
    {"Label7", "odebrane", "Received: the key of the chart of received pulses, in blue"},
    {"Shape1", "Source colour key", "A red circle: the source is the red dot of the scene"},
    {"Shape2", "Receiver colour key", "An aqua circle: the receiver is the aqua dot of the scene"},
    {"wykres1", "Scene",
     "The track with the source, a red dot, the receiver, an aqua dot, and a red circle for "
     "every emitted pulse, growing at the wave speed"},
    {"wykres2", "Emitted pulses chart",
     "A red marker for every emitted pulse, at its emission time from the start of the run"},
    {"wykres3", "Received pulses chart",
     "An aqua marker for every pulse that reached the receiver, at its time after the first "
     "arrival, on the scale of the emitted pulses chart"},
};

}  // namespace

// The span points into a constant array with static storage, so it and the strings stay valid for
// the whole run.
std::span<const AccessibleText> mainWindowAccessibleTexts() {
    return kTexts;
}

}  // namespace sonicle2
