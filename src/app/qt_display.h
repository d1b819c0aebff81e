// The simulation's display over three Qt canvases (the main window's images, or plain images in
// tests and benchmarks): each frame is composed on an off-screen bitmap and copied onto the
// scene in one operation.
#pragma once

#include "canvas.h"
#include "qt_canvas.h"

namespace sonicle2 {

class QtDisplay final : public Display {
  public:
    void attach(QtCanvas* scene, QtCanvas* emitted, QtCanvas* received);

    Canvas& wykres1() override { return *scene_; }
    Canvas& wykres2() override { return *emitted_; }
    Canvas& wykres3() override { return *received_; }
    std::unique_ptr<FrameBitmap> newFrameBitmap() override;
    void drawOnScene(int x, int y, FrameBitmap& bitmap) override;

    // Closes the three painters, so the images can be shown or read.
    void end();

  private:
    QtCanvas* scene_ = nullptr;
    QtCanvas* emitted_ = nullptr;
    QtCanvas* received_ = nullptr;
    QImage spare_;  // the scene's pixels before the last frame, for the next one
};

// Three plain images with their canvases and a display over them, for work without a window.
struct ImageSet {
    ImageSet();
    QImage scene, emitted, received;
    QtCanvas sceneCanvas{&scene}, emittedCanvas{&emitted}, receivedCanvas{&received};
    QtDisplay display;
};

}  // namespace sonicle2
