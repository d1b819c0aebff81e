// The simulation's display over the main window's three images: the frame is composed on an
// off-screen bitmap and copied onto the scene in one operation.
#pragma once

#include "canvas.h"
#include "image_widget.h"

namespace sonicle2 {

class WindowDisplay final : public Display {
  public:
    void attach(TImage* scene, TImage* emitted, TImage* received);

    Canvas& wykres1() override { return scene_->Canvas(); }
    Canvas& wykres2() override { return emitted_->Canvas(); }
    Canvas& wykres3() override { return received_->Canvas(); }
    std::unique_ptr<FrameBitmap> newFrameBitmap() override;
    void drawOnScene(int x, int y, FrameBitmap& bitmap) override;

    // Closes the painters and repaints the three images.
    void show();

  private:
    TImage* scene_ = nullptr;
    TImage* emitted_ = nullptr;
    TImage* received_ = nullptr;
};

}  // namespace sonicle2
