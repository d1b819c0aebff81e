// The 600 x 360 scene: shows each frame the simulation composed.
#pragma once

#include "app/picture_view.h"

namespace sonicle2 {

class SceneView : public PictureView {
    Q_OBJECT
  public:
    SceneView(QWidget* parent, QPoint position);
    // Paints a frame's shapes in order; its background covers every pixel of the last frame.
    void showScene(const Scene& scene);
};

}  // namespace sonicle2
