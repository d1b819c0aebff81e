/*
 * Fixes a picture view at the scene's size and hands it each scene's shapes.
 */
#include "app/scene_view.h"

#include "model/geometry.h"

namespace sonicle2 {

SceneView::SceneView(QWidget* parent, QPoint position)
    : PictureView(parent, QRect(position, QSize(kSceneWidth, kSceneHeight))) {}

void SceneView::showScene(const Scene& scene) {
    showFrame(scene.shapes);
}

}  // namespace sonicle2
