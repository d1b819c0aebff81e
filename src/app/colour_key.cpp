/*
 * Paints a filled circle centred in the widget.
 */
#include "app/colour_key.h"

#include <QPainter>

namespace sonicle2 {

ColourKey::ColourKey(QWidget* parent, QRect geometry, const QColor& colour)
    : QWidget(parent), colour_(colour) {
    setGeometry(geometry);
}

void ColourKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int d = std::min(width(), height());
    p.setPen(Qt::black);
    p.setBrush(colour_);
    // In a 30 by 20 box, d is 20 and x is 5; 19 plus the outline's pixel spans 20.
    p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d - 1, d - 1));
}

}  // namespace sonicle2
