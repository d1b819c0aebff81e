#include "qt_canvas.h"

#include <algorithm>

namespace sonicle2 {
namespace {

QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace

QPainter& QtCanvas::painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(image_);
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

// Boxes are drawn in floating point: after months of resumed frames the corners of a circle
// can lie beyond the reach of Qt's integer rectangles.
void QtCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    painter().drawRect(QRectF(x1, y1, double(x2) - x1 - 1, double(y2) - y1 - 1));
}

// An empty box (a circle of radius 0) draws nothing.
void QtCanvas::ellipse(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    painter().drawEllipse(QRectF(x1, y1, double(x2) - x1 - 1, double(y2) - y1 - 1));
}

void QtCanvas::moveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

// The end point is left out: a line from 10 to 40 covers columns 10 to 39.
void QtCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    if (to != penPos_)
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

// The image exists once both sides are set. The frame paints its background over every pixel
// first, so a new image is not cleared.
void QtCanvas::resize() {
    end();
    *image_ = QImage(width_, height_, QImage::Format_RGB32);
}

void QtCanvas::drawImage(int x, int y, const QImage& image) {
    painter().drawImage(QPoint(x, y), image);
}

}  // namespace sonicle2
