// The simulation's drawing surfaces over Qt images, drawn as the program's pictures are meant
// to look: no antialiasing, bounding boxes with exclusive right and bottom edges, lines that
// leave out their end point. The frame's shapes go straight to the pixels (pixel_painter.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <optional>
#include <utility>

#include "canvas.h"

namespace sonicle2 {

// A canvas over an image it does not own. The painter opens at the first drawing call and
// stays open until end(), so a frame's many calls share one painter.
//
// Given a bitmap size, a canvas over an empty image makes its bitmap only when it is first
// needed. Until then a box filled over the whole of it only sets the colour that the bitmap
// will start with (white if none), so an image that is only ever cleared costs no memory.
class QtCanvas : public FrameBitmap {
  public:
    explicit QtCanvas(QImage* image = nullptr, QSize bitmapSize = QSize())
        : image_(image), bitmapSize_(bitmapSize) {}
    ~QtCanvas() override { end(); }

    void setPenWidth(int width) override;
    void setPenColor(Color color) override;
    void setBrushColor(Color color) override;
    void setBrushClear() override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setHeight(int height) override;
    void setWidth(int width) override;

    // Draws an image with its top-left corner at (x, y). An image that covers this one exactly
    // is taken over instead of copied, and the pixels it replaced are handed back (otherwise a
    // null image is).
    QImage drawImage(int x, int y, const QImage& image);

    // Closes the painter, so the image can be shown or read.
    void end();

    // The image drawn on, made first if it is still to be made.
    QImage& bitmap();

    // The colour of every pixel while the bitmap is still to be made; otherwise none.
    std::optional<QRgb> pendingColour() const;

  protected:
    QImage* image_;

  private:
    QPainter& painter();
    bool direct();
    void resize();
    QSize bitmapSize_;
    QRgb startColour_ = qRgb(255, 255, 255);
    std::unique_ptr<QPainter> painter_;
    QPen pen_{QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin};
    QBrush brush_{Qt::white};
    QPoint penPos_;
    int width_ = 0;
    int height_ = 0;
};

// The off-screen bitmap of one frame: it owns its image, which may be the pixels of an earlier
// frame handed on for reuse (the frame paints over all of them).
class QtFrameBitmap final : public QtCanvas {
  public:
    explicit QtFrameBitmap(QImage reuse = QImage()) : QtCanvas(&own_), own_(std::move(reuse)) {}
    const QImage& image() {
        end();
        return own_;
    }

  private:
    QImage own_;
};

}  // namespace sonicle2
