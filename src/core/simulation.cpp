// Creation of the main window, the Start command, the end of a run, Pause and Resume, and the
// slider handlers.
#include "simulation.h"

#include <algorithm>
#include <utility>

#include "placement.h"
#include "readouts.h"

namespace sonicle2 {
namespace {

void blacken(Canvas& canvas, int width, int height) {
    canvas.setPenColor(clBlack);
    canvas.setBrushColor(clBlack);
    canvas.rectangle(0, 0, width, height);
}

}  // namespace

Simulation::Simulation(Display& display, Dialogs& dialogs, std::string decimalSeparator)
    : display_(display), dialogs_(dialogs), separator_(std::move(decimalSeparator)) {}

void Simulation::FormCreate() {
    state_.waveSpeed = 10.0;
    state_.sourceVelocity = panel_.suwakv1Position;
    state_.receiverVelocity = panel_.suwakv2Position;
    panel_.Label2 =
        velocityReadout(panel_.suwakv1Position, state_.waveSpeed, kSuffixAtCreation, separator_);
    panel_.Label4 =
        velocityReadout(panel_.suwakv2Position, state_.waveSpeed, kSuffixAtCreation, separator_);
    panel_.Label9 = frequencyReadout(panel_.suwakfPosition, separator_);
    blacken(display_.wykres1(), kSceneWidth, kSceneHeight);
    blacken(display_.wykres2(), kChartWidth, kChartHeight);
    blacken(display_.wykres3(), kChartWidth, kChartHeight);
}

StartOutcome Simulation::Start1Click() {
    const double s = state_.sourceVelocity;
    const double r = state_.receiverVelocity;

    // Equal non-zero velocities never pass each other.
    if (s == r && s != 0 && panel_.itemIndex == mmApproachingAndReceding) {
        dialogs_.MessageDlg(kEqualVelocitiesMessage, MsgDlgType::mtError, MsgDlgButtons::mbOK);
        return StartOutcome::Refused;
    }
    // Opposite signs always pass each other: offer the only option that fits. A product of
    // exactly 0 (one of them at rest) never asks.
    if (static_cast<long double>(s) * r < 0 && panel_.itemIndex != mmApproachingAndReceding) {
        const ModalResult answer = dialogs_.MessageDlg(
            kOppositeSignsMessage, MsgDlgType::mtInformation, MsgDlgButtons::mbYesNo);
        if (answer == ModalResult::mrNo)
            return StartOutcome::Declined;
        panel_.itemIndex = mmApproachingAndReceding;
    }
    // The box is modal and the timer may have ticked behind it (Running after end): what those
    // frames did is simply overwritten from here on.

    state_.simTime = 0;
    state_.trackLength = 590;
    state_.dotRadius = 5;
    state_.timeStep = timeStepFor(state_.waveSpeed);
    state_.pulsePeriod = pulsePeriodFor(panel_.suwakfPosition, state_.timeStep);
    state_.receivedCount = 0;
    state_.chartScale = chartScaleFor(state_.sourceVelocity, state_.receiverVelocity);

    panel_.Start1 = false;
    panel_.Pauza1 = true;
    panel_.Kontynuacja1 = true;
    panel_.Opcje1 = false;
    panel_.suwakv1 = false;
    panel_.suwakv2 = false;
    panel_.suwakf = false;

    blacken(display_.wykres2(), kChartWidth, kChartHeight);
    blacken(display_.wykres3(), kChartWidth, kChartHeight);

    const StartPositions at = placeMovers(state_.sourceVelocity, state_.receiverVelocity,
                                          panel_.itemIndex, state_.trackLength);
    state_.sourceStartX = at.sourceStartX;
    state_.receiverStartX = at.receiverStartX;

    panel_.Timer1 = true;
    return StartOutcome::Started;
}

void Simulation::stopRun() {
    panel_.Timer1 = false;
    panel_.Start1 = true;
    panel_.Opcje1 = true;
    panel_.suwakv1 = true;
    panel_.suwakv2 = true;
    panel_.suwakf = true;
}

void Simulation::Pauza1Click() {
    panel_.Timer1 = false;
}

void Simulation::Kontynuacja1Click() {
    panel_.Timer1 = true;
}

// A scroll bar's position never leaves its range.
void Simulation::suwakv1Change(int position) {
    position = std::clamp(position, kVelocityMin, kVelocityMax);
    panel_.suwakv1Position = position;
    state_.sourceVelocity = position;
    panel_.Label2 = velocityReadout(position, state_.waveSpeed, kSuffixAfterChange, separator_);
}

void Simulation::suwakv2Change(int position) {
    position = std::clamp(position, kVelocityMin, kVelocityMax);
    panel_.suwakv2Position = position;
    state_.receiverVelocity = position;
    panel_.Label4 = velocityReadout(position, state_.waveSpeed, kSuffixAfterChange, separator_);
}

void Simulation::suwakfChange(int position) {
    position = std::clamp(position, kFrequencyMin, kFrequencyMax);
    panel_.suwakfPosition = position;
    panel_.Label9 = frequencyReadout(position, separator_);
}

// The group always has exactly one of its three items selected.
void Simulation::selectOption(int itemIndex) {
    panel_.itemIndex = std::clamp(itemIndex, 0, 2);
}

}  // namespace sonicle2
