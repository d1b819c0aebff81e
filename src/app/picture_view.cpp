#include "app/picture_view.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "app/raster.h"

namespace sonicle2 {

PictureView::PictureView(QWidget* parent, QRect geometry) : QWidget(parent) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::clear(Rgb colour) {
    image_ = QImage();
    frame_.clear();
    flat_ = qRgb(colour.r, colour.g, colour.b);
    update();
}

void PictureView::paint(const Shape& shape) {
    rasterize(bitmap(), shape);
    update(areaOf(shape));
}

// One repaint request for the lot: each request merges its area into the window's dirty region.
void PictureView::paint(const std::vector<Shape>& shapes) {
    QRect area;
    for (const Shape& shape : shapes) {
        rasterize(bitmap(), shape);
        area |= areaOf(shape);
    }
    update(area);
}

void PictureView::showFrame(const std::vector<Shape>& shapes) {
    if (shapes.empty() || !coversPicture(shapes.front())) {
        paint(shapes);
        return;
    }
    image_ = QImage();
    frame_ = shapes;
    update();
}

QImage& PictureView::bitmap() {
    if (image_.isNull()) {
        image_ = picture();
        frame_.clear();
    }
    return image_;
}

QImage PictureView::picture() const {
    if (!image_.isNull())
        return image_;
    QImage drawn(size(), QImage::Format_RGB32);
    if (frame_.empty())
        drawn.fill(flat_);
    for (const Shape& shape : frame_)
        rasterize(drawn, shape);
    return drawn;
}

// A circle's outline reaches up to half its pen width beyond its box; a box stays within its
// own. Worked out in 64 bits, as the boxes of a session resumed for months reach the ends of the
// 32-bit range.
QRect PictureView::areaOf(const Shape& shape) const {
    const std::int64_t margin = shape.kind == Shape::Kind::Circle ? shape.penWidth + 1 : 0;
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{shape.box.x1} - margin);
    const std::int64_t top = std::max<std::int64_t>(0, std::int64_t{shape.box.y1} - margin);
    const std::int64_t right = std::min<std::int64_t>(width(), std::int64_t{shape.box.x2} + margin);
    const std::int64_t bottom =
        std::min<std::int64_t>(height(), std::int64_t{shape.box.y2} + margin);
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

bool PictureView::coversPicture(const Shape& shape) const {
    return shape.kind == Shape::Kind::FilledBox && shape.box.x1 <= 0 && shape.box.y1 <= 0 &&
           shape.box.x2 >= width() && shape.box.y2 >= height();
}

// The widget's painter paints on the top-level window's backing store, moved to where the widget
// lies in it. Where that store is a 32-bit image at one device pixel per pixel, a view of the
// picture's rectangle in it is an image the renderer can draw on as on a bitmap of its own.
bool PictureView::drawFrameOnto(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return false;
    auto* store = static_cast<QImage*>(device);
    const QImage::Format format = store->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform at = painter.deviceTransform();
    if (at.type() > QTransform::TxTranslate || store->devicePixelRatio() != 1)
        return false;
    const QRect target(QPoint(qRound(at.dx()), qRound(at.dy())), size());
    if (target.topLeft() != QPointF(at.dx(), at.dy()) || !store->rect().contains(target))
        return false;
    // Painting on the device: the same memory the painter writes, never a copy of it.
    auto* pixels = const_cast<uchar*>(store->constBits());
    uchar* first = pixels + target.y() * store->bytesPerLine() + target.x() * 4;
    QImage view(first, width(), height(), store->bytesPerLine(), QImage::Format_RGB32);
    // Where the store still holds the frame drawn last on the same background, that frame's
    // shapes drawn again in the background colour leave the background alone, exactly as filling
    // it would, at the cost of the shapes instead of every pixel. Once a second the background
    // is filled anyway, should the store have been made anew in the same place.
    const bool stillThere = !drawn_.empty() && drawnAt_ == first &&
                            drawnStoreSize_ == store->size() &&
                            drawnLineLength_ == store->bytesPerLine() &&
                            drawn_.front() == frame_.front() && framesSinceFill_ < kFillEvery;
    if (stillThere) {
        const Rgb background = frame_.front().pen;
        for (std::size_t i = 1; i < drawn_.size(); ++i) {
            Shape wiped = drawn_[i];
            wiped.pen = background;
            wiped.fill = background;
            rasterize(view, wiped);
        }
        ++framesSinceFill_;
    } else {
        rasterize(view, frame_.front());
        framesSinceFill_ = 0;
    }
    for (std::size_t i = 1; i < frame_.size(); ++i)
        rasterize(view, frame_[i]);
    drawn_ = frame_;
    drawnAt_ = first;
    drawnStoreSize_ = store->size();
    drawnLineLength_ = store->bytesPerLine();
    return true;
}

// Shown or hidden, the window may have a new backing store.
void PictureView::showEvent(QShowEvent*) {
    drawn_.clear();
}

void PictureView::hideEvent(QHideEvent*) {
    drawn_.clear();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!frame_.empty()) {
        // Drawn whole, as the widget is repainted whole (every frame asks for that); a part of
        // it (an exposed corner, a grab) is copied from the picture.
        if (event->rect() == rect() && drawFrameOnto(p))
            return;
        p.drawImage(event->rect(), picture(), event->rect());
        drawn_.clear();
        return;
    }
    drawn_.clear();
    if (image_.isNull()) {
        p.fillRect(event->rect(), QColor(flat_));
    } else {
        p.drawImage(event->rect(), image_, event->rect());
    }
}

}  // namespace sonicle2
