#include "qt_display.h"

#include <utility>

#include "simulation.h"

namespace sonicle2 {

void QtDisplay::attach(QtCanvas* scene, QtCanvas* emitted, QtCanvas* received) {
    scene_ = scene;
    emitted_ = emitted;
    received_ = received;
}

// Each frame is composed on the pixels that the frame before it replaced on the scene, so a
// frame allocates no memory.
std::unique_ptr<FrameBitmap> QtDisplay::newFrameBitmap() {
    return std::make_unique<QtFrameBitmap>(std::exchange(spare_, QImage()));
}

void QtDisplay::drawOnScene(int x, int y, FrameBitmap& bitmap) {
    spare_ = scene_->drawImage(x, y, static_cast<QtFrameBitmap&>(bitmap).image());
}

void QtDisplay::end() {
    scene_->end();
    emitted_->end();
    received_->end();
}

ImageSet::ImageSet()
    : scene(kSceneWidth, kSceneHeight, QImage::Format_RGB32),
      emitted(kChartWidth, kChartHeight, QImage::Format_RGB32),
      received(kChartWidth, kChartHeight, QImage::Format_RGB32) {
    display.attach(&sceneCanvas, &emittedCanvas, &receivedCanvas);
}

}  // namespace sonicle2
