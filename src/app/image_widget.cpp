/*
 * Shows the canvas's bitmap as it stands, or a plain fill while the canvas still reports a pending
 * colour.
 */
#include "image_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace sonicle2 {

TImage::TImage(QWidget* parent, int x, int y, int width, int height)
    : QWidget(parent), canvas_(&image_, QSize(width, height)) {
    setGeometry(x, y, width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::paintEvent(QPaintEvent* event) {
    // As in picture(), the canvas is ended before its bitmap is read.
    canvas_.end();
    QPainter p(this);
    if (const std::optional<QRgb> colour = canvas_.pendingColour())
        p.fillRect(event->rect(), QColor(*colour));
    else
        p.drawImage(event->rect(), canvas_.bitmap(), event->rect());
}

}  // namespace sonicle2
