/*
 * Runs one session by passing commands to the simulation and keeping beside it the slider
 * positions, the speed and the run's measurements. start() hands over the frequency position,
 * empties the measurements and notes the settings; from then on each tick() moves the simulation
 * one frame and records the state it left. The readouts are made from the kept positions and the
 * simulation's current wave speed, the CSV from the recorded measurements.
 */
#include "present/session.h"

#include <algorithm>

#include "model/slider_ranges.h"
#include "present/readouts.h"
#include "present/run_csv.h"
#include "present/texts.h"

namespace sonicle2 {

Session::Session() : frequencyPosition_(kFrequencyMin) {}

void Session::setSourceVelocity(int position) {
    simulation_.setSourceVelocity(position);
    sourceVelocity_ = {position, true};
}

void Session::setReceiverVelocity(int position) {
    simulation_.setReceiverVelocity(position);
    receiverVelocity_ = {position, true};
}

void Session::setSupersonic(bool on) {
    simulation_.setSupersonic(on);
    // Runs after the simulation has the new mode, because the limits are worked out from it. With
    // the mode turned off, a slider at 14 goes to 6 and counts as moved; one already in range
    // keeps its moved flag.
    for (VelocitySlider* slider : {&sourceVelocity_, &receiverVelocity_}) {
        const int held = std::clamp(slider->position, velocityMinimum(), velocityMaximum());
        if (held != slider->position)
            *slider = {held, true};
    }
}

int Session::velocityMinimum() const {
    return velocityMin(supersonic());
}

int Session::velocityMaximum() const {
    return velocityMax(supersonic());
}

void Session::start(MotionOption option) {
    simulation_.start(frequencyPosition_, option);
    measurements_.clear(option);
    // Starting from a fresh RunSetup leaves the sounds, graph, start and language fields at their
    // defaults, as none of them is set here.
    runSetup_ = RunSetup{};
    runSetup_.option = option;
    runSetup_.sourcePosition = sourceVelocity_.position;
    runSetup_.receiverPosition = receiverVelocity_.position;
    runSetup_.frequencyPosition = frequencyPosition_;
    runSetup_.speedDivisor = speedDivisor_;
    runSetup_.supersonic = supersonic();
}

TickResult Session::tick() {
    TickResult result = simulation_.tick();
    // Comes after the simulation's tick, so the state recorded is the one that belongs to this
    // result.
    measurements_.record(simulation_.state(), result, frequencyPosition_);
    return result;
}

std::optional<TickResult> Session::step() {
    if (!canStep(simulation_.controlState()))
        return std::nullopt;
    return tick();
}

bool Session::enables(EnableRule rule) const {
    const ControlState state = simulation_.controlState();
    switch (rule) {
        case EnableRule::CanStart:
            return canStart(state);
        case EnableRule::CanPauseOrResume:
            return canPauseOrResume(state);
        case EnableRule::SettingsUnlocked:
            return settingsUnlocked(state);
        case EnableRule::CanStep:
            return canStep(state);
        case EnableRule::HasRunData:
            return hasRunData();
        // Neither rule depends on the state, so true for ByFrontEnd decides nothing.
        case EnableRule::Always:
        case EnableRule::ByFrontEnd:
            break;
    }
    return true;
}

std::string Session::velocityReadout(const VelocitySlider& slider) const {
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    return sonicle2::velocityReadout(
        slider.position, simulation_.state().waveSpeed,
        translated(slider.moved ? kSuffixAfterChange : kSuffixAtCreation), decimalSeparator_);
}

std::string Session::sourceVelocityReadout() const {
    return velocityReadout(sourceVelocity_);
}

std::string Session::receiverVelocityReadout() const {
    return velocityReadout(receiverVelocity_);
}

std::string Session::frequencyReadout() const {
    return sonicle2::frequencyReadout(frequencyPosition_, decimalSeparator_,
                                      translated(kFrequencySuffix));
}

std::string Session::machReadout() const {
    if (!supersonic())
        return {};
    return sonicle2::machReadout(sourceVelocity_.position, simulation_.state().waveSpeed,
                                 decimalSeparator_);
}

std::string Session::runData() const {
    return runCsv(measurements_);
}

std::string Session::runDataFileName() const {
    return runCsvFileName(measurements_);
}

}  // namespace sonicle2
