#include "app/scene_view.h"

#include "core/geometry.h"

namespace sonicle2 {

SceneView::SceneView(QWidget* parent, QPoint position)
    : PictureView(parent, QRect(position, QSize(kSceneWidth, kSceneHeight))) {}

void SceneView::showScene(const Scene& scene) {
    for (const Shape& shape : scene.shapes)
        paint(shape);
}

}  // namespace sonicle2
