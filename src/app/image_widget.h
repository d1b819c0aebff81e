// An image control: a persistent bitmap of a fixed size that the simulation draws on and the
// window shows as it stands. The bitmap is made when something is first drawn on it or read
// from it; until then the control shows the one colour it was cleared to.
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
        return canvas_.bitmap();
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    QtCanvas canvas_;
};

}  // namespace sonicle2
