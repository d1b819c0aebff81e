#include "qt_canvas.h"

#include <algorithm>
#include <utility>

#include "pixel_painter.h"

namespace sonicle2 {
namespace {

QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace

QImage& QtCanvas::bitmap() {
    if (pendingColour()) {
        *image_ = QImage(bitmapSize_, QImage::Format_RGB32);
        image_->fill(QColor(startColour_));
    }
    return *image_;
}

std::optional<QRgb> QtCanvas::pendingColour() const {
    if (image_->isNull() && !bitmapSize_.isEmpty())
        return startColour_;
    return std::nullopt;
}

QPainter& QtCanvas::painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&bitmap());
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setPen(pen_);
        painter_->setBrush(brush_);
    }
    return *painter_;
}

void QtCanvas::end() {
    painter_.reset();
}

void QtCanvas::setPenWidth(int width) {
    pen_.setWidth(width);
    if (painter_)
        painter_->setPen(pen_);
}

void QtCanvas::setPenColor(Color color) {
    pen_.setColor(toQColor(color));
    if (painter_)
        painter_->setPen(pen_);
}

void QtCanvas::setBrushColor(Color color) {
    brush_ = QBrush(toQColor(color));
    if (painter_)
        painter_->setBrush(brush_);
}

void QtCanvas::setBrushClear() {
    brush_ = QBrush(Qt::NoBrush);
    if (painter_)
        painter_->setBrush(brush_);
}

// The shapes the frame uses go straight to the pixels; anything else (and boxes beyond the
// integer arithmetic's reach, after months of resumed frames) is drawn by QPainter in floating
// point.
bool QtCanvas::direct() {
    const QImage::Format f = bitmap().format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)
        return false;
    end();
    return true;
}

void QtCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    const bool solid = brush_.style() == Qt::SolidPattern;
    if (solid && pen_.color() == brush_.color() && pendingColour() && x1 <= 0 && y1 <= 0 &&
        x2 >= bitmapSize_.width() && y2 >= bitmapSize_.height()) {
        startColour_ = brush_.color().rgb();
        return;
    }
    if (solid && pen_.color() == brush_.color() && pixels::fits(x1, y1, x2, y2) && direct()) {
        pixels::fillRect(*image_, x1, y1, x2, y2, brush_.color().rgb());
        return;
    }
    painter().drawRect(QRectF(x1, y1, double(x2) - x1 - 1, double(y2) - y1 - 1));
}

// An empty box (a circle of radius 0) draws nothing.
void QtCanvas::ellipse(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    if (std::int64_t{x2} - x1 == std::int64_t{y2} - y1 && pixels::fits(x1, y1, x2, y2) &&
        direct()) {
        const bool fill = brush_.style() == Qt::SolidPattern;
        pixels::circle(*image_, x1, y1, x2, y2, pen_.width(), pen_.color().rgb(), fill,
                       brush_.color().rgb());
        return;
    }
    painter().drawEllipse(QRectF(x1, y1, double(x2) - x1 - 1, double(y2) - y1 - 1));
}

void QtCanvas::moveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

// The end point is left out: a line from 10 to 40 covers columns 10 to 39.
void QtCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    if (to.y() == penPos_.y() && pixels::fits(penPos_.x(), y, x, y) && direct())
        pixels::horizontalLine(*image_, penPos_.x(), x, y, pen_.width(), pen_.color().rgb());
    else if (to != penPos_)
        painter().drawLine(QLineF(penPos_, to));
    penPos_ = to;
}

void QtCanvas::setHeight(int height) {
    height_ = std::max(height, 0);
    resize();
}

void QtCanvas::setWidth(int width) {
    width_ = std::max(width, 0);
    resize();
}

// The image is made once both sides are set. The frame paints its background over every pixel
// first, so a new image is not cleared, and one already of the right size is kept.
void QtCanvas::resize() {
    end();
    if (width_ == 0 || height_ == 0)
        return;
    if (image_->size() != QSize(width_, height_) || image_->format() != QImage::Format_RGB32)
        *image_ = QImage(width_, height_, QImage::Format_RGB32);
}

QImage QtCanvas::drawImage(int x, int y, const QImage& image) {
    if (x == 0 && y == 0 && pendingColour() && image.size() == bitmapSize_ &&
        image.format() == QImage::Format_RGB32) {
        // The picture becomes the bitmap before the bitmap was ever made.
        return std::exchange(*image_, image);
    }
    if (x == 0 && y == 0 && image.size() == image_->size() && image.format() == image_->format() &&
        direct()) {
        // The picture replaces every pixel, so the image takes over the picture's pixels: the
        // two share them (no copy), and whichever is drawn on next gets its own copy first.
        return std::exchange(*image_, image);
    }
    painter().drawImage(QPoint(x, y), image);
    return QImage();
}

}  // namespace sonicle2
