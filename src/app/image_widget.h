// An image control: a persistent bitmap of a fixed size that the simulation draws on and the
// window shows as it stands.
#pragma once

#include <QImage>
#include <QWidget>

#include "qt_canvas.h"

namespace sonicle2 {

class TImage : public QWidget {
    Q_OBJECT
  public:
    TImage(QWidget* parent, int x, int y, int width, int height);

    QtCanvas& Canvas() { return canvas_; }
    const QImage& picture() {
        canvas_.end();
        return image_;
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    QtCanvas canvas_{&image_};
};

}  // namespace sonicle2
