// A fixed-size picture that the window paints the core's shapes on and shows as it stands.
// Until a shape other than one flat colour over the whole picture is painted, it holds no bitmap
// and shows that colour: at start-up the scene and both charts are only ever cleared.
//
// A picture that is drawn whole every frame (the scene) is kept as its frame's shapes rather
// than as a bitmap: the renderer draws them straight onto the window's backing store when the
// picture is repainted, which spares filling a bitmap of its own and copying it over every
// frame; and where the store still holds the frame before, only that frame's shapes are wiped
// (drawn in the background colour) instead of filling every pixel. The pixels are the
// renderer's either way.
#pragma once

#include <QImage>
#include <QWidget>

#include "model/shapes.h"

class QPainter;

namespace sonicle2 {

class PictureView : public QWidget {
    Q_OBJECT
  public:
    PictureView(QWidget* parent, QRect geometry);

    // The whole picture in one colour.
    void clear(Rgb colour);
    // The shape painted over the picture (shown at the next repaint).
    void paint(const Shape& shape);
    // The shapes painted in order; only the part of the picture they cover is shown anew.
    void paint(const std::vector<Shape>& shapes);
    // A whole new picture: shapes whose first covers every pixel with a filled box.
    void showFrame(const std::vector<Shape>& shapes);

    // The pixels as they are shown.
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QImage& bitmap();
    // The pixels a shape can touch, within the picture.
    QRect areaOf(const Shape& shape) const;
    bool coversPicture(const Shape& shape) const;
    // Draws the frame straight onto the backing store the painter paints on, where that is a
    // 32-bit image that holds this picture one to one; false where it is not.
    bool drawFrameOnto(QPainter& painter);

    QImage image_;  // null while the picture is one flat colour or a frame
    QRgb flat_ = qRgb(255, 255, 255);
    std::vector<Shape> frame_;  // empty unless the picture is a frame
    // The frame last drawn onto a backing store and where it lies there; empty when the store
    // may hold anything else there.
    static constexpr int kFillEvery = 50;  // frames
    std::vector<Shape> drawn_;
    const uchar* drawnAt_ = nullptr;
    QSize drawnStoreSize_;
    qsizetype drawnLineLength_ = 0;
    int framesSinceFill_ = 0;
};

}  // namespace sonicle2
