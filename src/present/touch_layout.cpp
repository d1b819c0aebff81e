#include "present/touch_layout.h"

#include <cstring>

namespace sonicle2 {
namespace {

using enum FlowArea;
using enum FlowAlign;

// The two charts stand side by side as on the desktop, their middles 72 pixels apart, each key
// above its chart. The controls read from the top as the focus moves: the options first, then
// each slider below its caption and readout, over the whole width.
constexpr FlowPlace kPlaces[] = {
    {"wykres1", Scene, 1, 1, 3, Stretch},      {"Label5", Charts, 1, 1, 3, Centre},
    {"Label6", Charts, 2, 1, 3, Centre, -36},  {"Label7", Charts, 2, 1, 3, Centre, 36},
    {"wykres2", Charts, 3, 1, 3, Centre, -36}, {"wykres3", Charts, 3, 1, 3, Centre, 36},
    {"Opcje1", Controls, 1, 1, 3, Stretch},    {"Shape1", Controls, 2, 1, 1, Centre},
    {"Label1", Controls, 2, 2, 1, Start},      {"Label2", Controls, 2, 3, 1, Start},
    {"suwakv1", Controls, 3, 1, 3, Stretch},   {"Shape2", Controls, 4, 1, 1, Centre},
    {"Label3", Controls, 4, 2, 1, Start},      {"Label4", Controls, 4, 3, 1, Start},
    {"suwakv2", Controls, 5, 1, 3, Stretch},   {"Label8", Controls, 6, 2, 1, Start},
    {"Label9", Controls, 6, 3, 1, Start},      {"suwakf", Controls, 7, 1, 3, Stretch},
};

}  // namespace

std::span<const FlowPlace> touchLayout() {
    return kPlaces;
}

const FlowPlace* flowPlace(const char* objectName) {
    for (const FlowPlace& place : kPlaces)
        if (std::strcmp(place.objectName, objectName) == 0)
            return &place;
    return nullptr;
}

}  // namespace sonicle2
