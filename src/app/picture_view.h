// A fixed-size picture that the window paints the core's shapes on and shows as it stands.
// Until a shape other than one flat colour over the whole picture is painted, it holds no bitmap
// and shows that colour: at start-up the scene and both charts are only ever cleared.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/shapes.h"

namespace sonicle2 {

class PictureView : public QWidget {
    Q_OBJECT
  public:
    PictureView(QWidget* parent, QRect geometry);

    // The whole picture in one colour.
    void clear(Rgb colour);
    // The shape painted over the picture (shown at the next repaint).
    void paint(const Shape& shape);

    // The pixels as they are shown.
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage& bitmap();

    QImage image_;  // null while the picture is one flat colour
    QRgb flat_ = qRgb(255, 255, 255);
};

}  // namespace sonicle2
