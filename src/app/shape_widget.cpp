/*
 * Draws a circle on a plain QWidget: the setters store a colour and ask for a repaint, and
 * paintEvent fits the circle to the current size.
 */
#include "shape_widget.h"

#include <QPainter>

namespace sonicle2 {

TShape::TShape(QWidget* parent, int x, int y, int width, int height) : QWidget(parent) {
    setGeometry(x, y, width, height);
}

void TShape::setBrushColor(const QColor& color) {
    brush_ = color;
    update();
}

void TShape::setPenColor(const QColor& color) {
    pen_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int d = std::min(width(), height());
    p.setPen(pen_);
    p.setBrush(brush_);
    // The outline adds a pixel, hence d - 1: a 30 x 20 widget gives (5, 0), 19 x 19.
    p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d - 1, d - 1));
}

}  // namespace sonicle2
