#include "window_display.h"

namespace sonicle2 {

void WindowDisplay::attach(TImage* scene, TImage* emitted, TImage* received) {
    scene_ = scene;
    emitted_ = emitted;
    received_ = received;
}

std::unique_ptr<FrameBitmap> WindowDisplay::newFrameBitmap() {
    return std::make_unique<QtFrameBitmap>();
}

void WindowDisplay::drawOnScene(int x, int y, FrameBitmap& bitmap) {
    scene_->Canvas().drawImage(x, y, static_cast<QtFrameBitmap&>(bitmap).image());
}

void WindowDisplay::show() {
    scene_->refresh();
    emitted_->refresh();
    received_->refresh();
}

}  // namespace sonicle2
