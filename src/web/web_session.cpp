/*
 * Carries each session tick, timed or by hand, to the page: both paths end in show, which updates
 * the pictures and replaces the kept sound.
 */
#include "web/web_session.h"

namespace sonicle2 {

void WebSession::start(MotionOption option) {
    session_.start(option);
    pictures_.clearCharts();
}

WebSession::Frame WebSession::show(const TickResult& result) {
    Frame frame;
    frame.charts = pictures_.show(result);
    frame.runEnded = result.end.any();
    lastTickSound_ =
        runSound_.next(session_.simulation().state(), result, session_.frequencyPosition());
    return frame;
}

WebSession::Frame WebSession::tick() {
    return show(session_.tick());
}

std::optional<WebSession::Frame> WebSession::step() {
    const std::optional<TickResult> result = session_.step();
    // Leaving before show keeps the pictures and lastTickSound_ as the previous frame left them.
    if (!result)
        return std::nullopt;
    return show(*result);
}

Picture& WebSession::picture(PagePicture which) {
    switch (which) {
        case PagePicture::Emitted:
            return pictures_.emitted;
        case PagePicture::Received:
            return pictures_.received;
        // A value outside the enum, cast from the script's int, also gets the scene.
        case PagePicture::Scene:
            break;
    }
    return pictures_.scene;
}

}  // namespace sonicle2
