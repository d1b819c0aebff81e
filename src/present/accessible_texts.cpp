#include "present/accessible_texts.h"

#include "model/marked_text.h"

namespace sonicle2 {
namespace {

constexpr AccessibleText kTexts[] = {
    {"MainMenu1", N_("Menu"),
     N_("Start, Pause, Resume, Exit and Help; Alt with the underlined letter chooses one")},
    {"Opcje1", N_("Motion option"),
     N_("How the source and the receiver move; the arrow keys choose among the three")},
    {"Opcje1Item0", N_("Approaching"),
     N_("The source and the receiver approach each other for the whole run")},
    {"Opcje1Item1", N_("Receding"), N_("The source and the receiver move apart for the whole run")},
    {"Opcje1Item2", N_("Approaching and receding"),
     N_("The source and the receiver approach, pass each other and move apart")},
    {"suwakv1", N_("Source velocity"),
     N_("Velocity of the red source in tenths of the wave speed, -6 to 6, positive to the right; "
        "Right raises it")},
    {"suwakv2", N_("Receiver velocity"),
     N_("Velocity of the aqua receiver in tenths of the wave speed, -6 to 6, positive to the "
        "right; Right raises it")},
    {"suwakf", N_("Frequency"),
     N_("Frequency of the emitted pulses, 20 to 40; the readout shows it in f0, the frequency at "
        "the left end; Right raises it")},
    {"Label1", N_("V source"), N_("Caption of the source velocity slider")},
    {"Label3", N_("V receiver"), N_("Caption of the receiver velocity slider")},
    {"Label8", N_("frequency"), N_("Caption of the frequency slider")},
    {"Label2", N_("Source velocity"), N_("Source velocity as a fraction of the wave speed")},
    {"Label4", N_("Receiver velocity"), N_("Receiver velocity as a fraction of the wave speed")},
    {"Label9", N_("Frequency"),
     N_("Frequency of the emitted pulses in f0, the frequency at the slider's left end")},
    {"machReadout", N_("Mach number"),
     N_("Faster than sound: the source's velocity over the wave speed, and the half-angle of the "
        "cone its wavefronts form")},
    {"Label5", N_("Impulsy"), N_("Pulses: the title of the two pulse charts")},
    {"Label6", N_("wysłane"), N_("Emitted: the key of the chart of emitted pulses, in red")},
    {"Label7", N_("odebrane"), N_("Received: the key of the chart of received pulses, in blue")},
    {"Shape1", N_("Source colour key"), N_("A red circle: the source is the red dot of the scene")},
    {"Shape2", N_("Receiver colour key"),
     N_("An aqua circle: the receiver is the aqua dot of the scene")},
    {"wykres1", N_("Scene"),
     N_("The track with the source, a red dot, the receiver, an aqua dot, and a red circle for "
        "every emitted pulse, growing at the wave speed")},
    {"wykres2", N_("Emitted pulses chart"),
     N_("A red marker for every emitted pulse, at its emission time from the start of the run")},
    {"wykres3", N_("Received pulses chart"),
     N_("An aqua marker for every pulse that reached the receiver, at its time after the first "
        "arrival, on the scale of the emitted pulses chart")},
};

}  // namespace

std::span<const AccessibleText> mainWindowAccessibleTexts() {
    return kTexts;
}

}  // namespace sonicle2
