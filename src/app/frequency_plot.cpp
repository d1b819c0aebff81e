/*
 * Paints the frequency graph in two layers: a bitmap with the background, grid, texts and legend,
 * and the series drawn over it at each paint. New measurements, a resize, a font change and a
 * language change go to display_ first and then through repaintChanged(), which turns the change
 * taken from the display into update() calls. Qt answers those with paintEvent(), which draws the
 * bitmap again if it was dropped and copies only the areas asked for.
 */
#include "app/frequency_plot.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

namespace sonicle2 {
namespace {

QPointF pointOf(GraphPoint p) {
    return QPointF(p.x, p.y);
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

void setPenOf(QPainter& painter, const GraphSeries& series) {
    painter.setPen(QPen(FrequencyPlot::colourOf(series.pen), series.penWidth));
    painter.setBrush(series.fill ? QBrush(FrequencyPlot::colourOf(*series.fill)) : Qt::NoBrush);
}

}  // namespace

FrequencyPlot::FrequencyPlot(QWidget* parent)
    : QWidget(parent), display_(textMeasure(), QLocale::system().decimalPoint().toStdString()) {
    // Every pixel is painted: from the bitmap of the still parts, then the series over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    display_.resize(width(), height());
}

// The lambda holds copies of the metrics, so it goes on measuring with the font of this moment;
// changeEvent() hands over a new one after a font change. The bold metrics match the axis titles,
// which drawFrame() paints in bold.
GraphTextMeasure FrequencyPlot::textMeasure() const {
    const QFontMetrics numbers(font());
    const QFontMetrics titles(boldOf(font()));
    return {[numbers, titles](const std::string& text, bool bold) {
                return (bold ? titles : numbers).horizontalAdvance(QString::fromStdString(text));
            },
            numbers.height(), titles.height()};
}

void FrequencyPlot::follow(const RunMeasurements& measurements) {
    display_.follow(measurements);
    repaintChanged();
}

void FrequencyPlot::repaintChanged() {
    const GraphChange change = display_.takeChange();
    // A whole change drops the bitmap, so that the next paintEvent() draws it anew; otherwise the
    // bitmap is kept and only the listed areas are scheduled.
    if (change.whole) {
        frameBitmap_ = QImage();
        update();
        return;
    }
    for (const GraphRect& area : change.areas)
        update(rectOf(area));
}

void FrequencyPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    display_.resize(width(), height());
    repaintChanged();
}

void FrequencyPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        display_.setTextMeasure(textMeasure());
        repaintChanged();
    } else if (event->type() == QEvent::LanguageChange) {
        display_.showTextsAnew();
        repaintChanged();
    }
}

void FrequencyPlot::drawFrame() {
    const GraphDisplayList& list = display_.list();
    const qreal ratio = devicePixelRatioF();
    frameBitmap_ = QImage(size() * ratio, QImage::Format_RGB32);
    // Set before the painter opens, so that the drawing below is in widget coordinates: at ratio
    // 1.5 a 400 x 300 widget gets a 600 x 450 bitmap, still drawn on as 400 x 300.
    frameBitmap_.setDevicePixelRatio(ratio);
    frameBitmap_.fill(colourOf(GraphDisplayList::kBackground));
    QPainter painter(&frameBitmap_);
    const QRect plot = rectOf(list.plotArea);
    painter.setPen(QPen(colourOf(GraphDisplayList::kGridColour), 1));
    for (const GraphGridLine& line : list.gridLines) {
        const double at = line.at + 0.5;  // on the middle of a pixel: one crisp pixel wide
        if (line.direction == GraphGridLine::Direction::Up)
            painter.drawLine(QLineF(at, plot.top(), at, plot.bottom() + 1));
        else
            painter.drawLine(QLineF(plot.left(), at, plot.right() + 1, at));
    }
    painter.setPen(QPen(colourOf(GraphDisplayList::kBorderColour), 1));
    painter.drawRect(QRectF(plot).translated(0.5, 0.5));

    painter.setPen(colourOf(GraphDisplayList::kTextColour));
    auto write = [&](const GraphText& t, int align) {
        painter.drawText(rectOf(t.rect), align, QString::fromStdString(t.text));
    };
    for (const GraphText& number : list.timeNumbers)
        write(number, Qt::AlignCenter);
    for (const GraphText& number : list.frequencyNumbers)
        write(number, Qt::AlignRight | Qt::AlignVCenter);
    for (const GraphLegendEntry& entry : list.legend)
        write(entry.name, Qt::AlignLeft | Qt::AlignVCenter);
    painter.setFont(boldOf(font()));
    write(list.timeTitle, Qt::AlignCenter);
    // The title reads from bottom to top: the origin moves to the middle of its box and the axes
    // turn, so width and height swap. A box 20 wide and 100 high is written into (-50, -10, 100,
    // 20). The restore() puts the axes back for the legend samples.
    const QRect upwards = rectOf(list.frequencyTitle.rect);
    painter.save();
    painter.translate(QRectF(upwards).center());
    painter.rotate(-90);
    painter.drawText(
        QRect(-upwards.height() / 2, -upwards.width() / 2, upwards.height(), upwards.width()),
        Qt::AlignCenter, QString::fromStdString(list.frequencyTitle.text));
    painter.restore();

    // Switched on only after the grid and border, whose straight lines are to stay crisp.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const GraphLegendEntry& entry : list.legend) {
        const GraphSeries& series = list.series[entry.series];
        const QRect sample = rectOf(entry.sample);
        const QPointF middle = QRectF(sample).center();
        setPenOf(painter, series);
        if (series.style == GraphSeries::Style::Line)
            painter.drawLine(QPointF(sample.left(), middle.y()),
                             QPointF(sample.right() + 1, middle.y()));
        else
            painter.drawEllipse(middle, GraphDisplayList::kMarkSize / 2,
                                GraphDisplayList::kMarkSize / 2);
    }
}

// The bitmap under the area, then the part of each series that can reach into it.
void FrequencyPlot::paintEvent(QPaintEvent* event) {
    // The ratio changes when the window moves to a screen of another scale; the bitmap would then
    // be stretched.
    if (frameBitmap_.isNull() || frameBitmap_.devicePixelRatio() != devicePixelRatioF())
        drawFrame();
    const GraphDisplayList& list = display_.list();
    QPainter painter(this);
    const qreal ratio = frameBitmap_.devicePixelRatio();
    // The source rectangle counts bitmap pixels, the target widget ones: at ratio 2 an area at
    // (10, 20) of 30 x 40 is read from (20, 40) as 60 x 80.
    for (const QRect& area : event->region())
        painter.drawImage(QRectF(area), frameBitmap_,
                          QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // One pixel more to the right and below takes in the far border lines: with left 10 and width
    // 100 the border stands in columns 10 and 110. Set after the bitmap is copied, which must also
    // reach outside the plot.
    painter.setClipRect(rectOf(list.plotArea).adjusted(0, 0, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    for (const GraphSeries& series : list.series) {
        // The range is half open, from first up to but not including last.
        const auto [first, last] = list.pointsReaching(series, area.left(), area.right());
        if (first == last)
            continue;
        setPenOf(painter, series);
        if (series.style == GraphSeries::Style::Line) {
            QPolygonF polyline;
            for (std::size_t i = first; i < last; ++i)
                polyline << pointOf(list.pixelOf(series.points[i]));
            painter.drawPolyline(polyline);
        } else {
            const double radius = GraphDisplayList::kMarkSize / 2;
            for (std::size_t i = first; i < last; ++i)
                painter.drawEllipse(pointOf(list.pixelOf(series.points[i])), radius, radius);
        }
    }
}

}  // namespace sonicle2
