// The one renderer against its rule (render/raster.h), evaluated pixel by pixel by brute force: a
// table of boxes of every size from 0 to 40, pen widths 1 and 2, filled or not, placed inside the
// picture and across each of its edges; then circles far larger than the picture, up to the ends
// of the 32-bit range, whose arcs cross it.
#include <QtTest>

#include "app/raster.h"

using namespace sonicle2;

namespace {

__extension__ typedef __int128 Wide;

constexpr QRgb kBackground = qRgb(10, 20, 30);
constexpr Rgb kPen{255, 0, 0};
constexpr Rgb kFill{0, 255, 255};

QRgb toQRgb(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// The rule, for one pixel.
QRgb ruleAt(const Shape& s, std::int64_t i, std::int64_t j) {
    const Box& b = s.box;
    if (s.kind == Shape::Kind::FilledBox)
        return b.x1 <= i && i < b.x2 && b.y1 <= j && j < b.y2 ? toQRgb(s.pen) : kBackground;
    const std::int64_t side = std::int64_t{b.x2} - b.x1;
    if (side <= 0 || side != std::int64_t{b.y2} - b.y1)
        return kBackground;
    const Wide d = side - 1;
    const Wide k = Wide{2} * i - (std::int64_t{b.x1} + b.x2 - 1);
    const Wide y = Wide{2} * j - (std::int64_t{b.y1} + b.y2 - 1);
    const Wide distance = k * k + y * y;
    const Wide outer = d + s.penWidth;
    const Wide inner = d - s.penWidth;
    if (!(distance < outer * outer))
        return kBackground;
    if (inner > 0 && distance < inner * inner)
        return s.filled ? toQRgb(s.fill) : kBackground;
    return toQRgb(s.pen);
}

QString describe(const Shape& s) {
    return QStringLiteral("%1 (%2, %3)-(%4, %5) pen %6%7")
        .arg(s.kind == Shape::Kind::FilledBox ? "box" : "circle")
        .arg(s.box.x1)
        .arg(s.box.y1)
        .arg(s.box.x2)
        .arg(s.box.y2)
        .arg(s.penWidth)
        .arg(s.filled ? " filled" : "");
}

// Draws the shape on a fresh picture and compares every pixel with the rule.
bool drawsByTheRule(const Shape& shape, QSize size, QString* failure) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kBackground);
    rasterize(picture, shape);
    for (int j = 0; j < size.height(); ++j)
        for (int i = 0; i < size.width(); ++i)
            if (picture.pixel(i, j) != ruleAt(shape, i, j)) {
                *failure = QStringLiteral("%1: pixel (%2, %3) is %4, the rule says %5")
                               .arg(describe(shape))
                               .arg(i)
                               .arg(j)
                               .arg(picture.pixel(i, j), 0, 16)
                               .arg(ruleAt(shape, i, j), 0, 16);
                return false;
            }
    return true;
}

}  // namespace

class TestRaster : public QObject {
    Q_OBJECT

  private slots:
    void smallShapes_data() {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        // Where the box's top-left corner lies relative to a 64 x 48 picture's corner: inside,
        // and across each edge by part of the box.
        QTest::newRow("inside") << 12 << 4;
        QTest::newRow("across left") << -15 << 4;
        QTest::newRow("across right") << 50 << 4;
        QTest::newRow("across top") << 12 << -13;
        QTest::newRow("across bottom") << 12 << 30;
        QTest::newRow("across a corner") << -9 << -11;
    }

    void smallShapes() {
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        const QSize size(64, 48);
        QString failure;
        for (int side = 0; side <= 40; ++side) {
            const Box box{offsetX, offsetY, offsetX + side, offsetY + side};
            QVERIFY2(drawsByTheRule(filledBox(box, kPen), size, &failure), qPrintable(failure));
            for (int pen = 1; pen <= 2; ++pen) {
                QVERIFY2(drawsByTheRule(ring(box, kPen, pen), size, &failure), qPrintable(failure));
                Shape filled = ring(box, kPen, pen);
                filled.filled = true;
                filled.fill = kFill;
                QVERIFY2(drawsByTheRule(filled, size, &failure), qPrintable(failure));
            }
        }
    }

    // An empty box (a wavefront of radius 0) and a box that is not square draw nothing.
    void emptyAndOblongBoxesDrawNothing() {
        QString failure;
        for (const Box box : {Box{20, 20, 20, 20}, Box{20, 20, 10, 10}, Box{10, 10, 30, 20}}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(kBackground);
            rasterize(picture, ring(box, kPen, 2));
            rasterize(picture, disc(box, kPen, 2));
            for (int j = 0; j < picture.height(); ++j)
                for (int i = 0; i < picture.width(); ++i)
                    QCOMPARE(picture.pixel(i, j), kBackground);
        }
    }

    // Circles whose centre and size reach far beyond the picture, to the ends of the 32-bit
    // range, drawn by the same arithmetic: their arcs cross a 600 x 360 picture.
    void hugeCircles_data() {
        QTest::addColumn<qint64>("centreX");
        QTest::addColumn<qint64>("radius");
        QTest::newRow("centre left, arc through the middle") << qint64{-1000000} << qint64{1000300};
        QTest::newRow("centre right") << qint64{50000000} << qint64{49999700};
        QTest::newRow("centre on the track, radius 2^30") << qint64{300} << (qint64{1} << 30);
        QTest::newRow("around the picture, just") << qint64{300} << qint64{340};
        QTest::newRow("centre far left, radius 2^31 - 200")
            << qint64{-2147483000} << qint64{2147483000 + 400};
    }

    void hugeCircles() {
        QFETCH(qint64, centreX);
        QFETCH(qint64, radius);
        const auto at = [](qint64 v) {
            return static_cast<std::int32_t>(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
        };
        const Box box{at(centreX - radius), at(180 - radius), at(centreX + radius),
                      at(180 + radius)};
        QString failure;
        QVERIFY2(drawsByTheRule(ring(box, kPen, 2), QSize(600, 360), &failure),
                 qPrintable(failure));
        Shape filled = ring(box, kPen, 1);
        filled.filled = true;
        filled.fill = kFill;
        QVERIFY2(drawsByTheRule(filled, QSize(600, 360), &failure), qPrintable(failure));
    }

    // The largest box 32-bit coordinates hold: drawn without overflow, by the rule.
    void wholeIntegerRange() {
        const Box box{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        QString failure;
        Shape filled = ring(box, kPen, 2);
        filled.filled = true;
        filled.fill = kFill;
        QVERIFY2(drawsByTheRule(filled, QSize(600, 360), &failure), qPrintable(failure));
        QVERIFY2(drawsByTheRule(filledBox(box, kPen), QSize(600, 360), &failure),
                 qPrintable(failure));
    }
};

QTEST_APPLESS_MAIN(TestRaster)
#include "tst_raster.moc"
