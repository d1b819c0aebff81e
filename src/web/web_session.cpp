#include "web/web_session.h"

#include "present/readouts.h"

namespace sonicle2 {

void WebSession::setSourceVelocity(int position) {
    simulation_.setSourceVelocity(position);
    sourceVelocity_ = position;
    sourceVelocityMoved_ = true;
}

void WebSession::setReceiverVelocity(int position) {
    simulation_.setReceiverVelocity(position);
    receiverVelocity_ = position;
    receiverVelocityMoved_ = true;
}

void WebSession::start(int frequencyPosition, MotionOption option) {
    simulation_.start(frequencyPosition, option);
    measurements_.clear(option);
    pictures_.clearCharts();
}

WebSession::Frame WebSession::tick(int frequencyPosition) {
    const TickResult result = simulation_.tick();
    Frame frame;
    frame.charts = pictures_.show(result);
    frame.runEnded = result.end.any();
    measurements_.record(simulation_.state(), result, frequencyPosition);
    lastTickSound_ = tickSound(simulation_.state(), result, frequencyPosition);
    return frame;
}

std::optional<WebSession::Frame> WebSession::step(int frequencyPosition) {
    if (!canStep(simulation_.controlState()))
        return std::nullopt;
    return tick(frequencyPosition);
}

std::string WebSession::sourceVelocityReadout(const std::string& decimalSeparator) const {
    return velocityReadout(sourceVelocity_, simulation_.state().waveSpeed,
                           sourceVelocityMoved_ ? kSuffixAfterChange : kSuffixAtCreation,
                           decimalSeparator);
}

std::string WebSession::receiverVelocityReadout(const std::string& decimalSeparator) const {
    return velocityReadout(receiverVelocity_, simulation_.state().waveSpeed,
                           receiverVelocityMoved_ ? kSuffixAfterChange : kSuffixAtCreation,
                           decimalSeparator);
}

std::string WebSession::frequencyReadout(int position, const std::string& decimalSeparator) {
    return sonicle2::frequencyReadout(position, decimalSeparator);
}

}  // namespace sonicle2
