#include "image_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace sonicle2 {

TImage::TImage(QWidget* parent, int x, int y, int width, int height)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    setGeometry(x, y, width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::paintEvent(QPaintEvent* event) {
    canvas_.end();
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
}

}  // namespace sonicle2
