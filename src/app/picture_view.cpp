#include "app/picture_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/raster.h"

namespace sonicle2 {

PictureView::PictureView(QWidget* parent, QRect geometry) : QWidget(parent) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::clear(Rgb colour) {
    image_ = QImage();
    flat_ = qRgb(colour.r, colour.g, colour.b);
    update();
}

void PictureView::paint(const Shape& shape) {
    rasterize(bitmap(), shape);
    update();
}

QImage& PictureView::bitmap() {
    if (image_.isNull()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(flat_);
    }
    return image_;
}

QImage PictureView::picture() const {
    if (!image_.isNull())
        return image_;
    QImage flat(size(), QImage::Format_RGB32);
    flat.fill(flat_);
    return flat;
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(event->rect(), QColor(flat_));
    else
        p.drawImage(event->rect(), image_, event->rect());
}

}  // namespace sonicle2
