#include "app/frequency_plot.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace sonicle2 {
namespace {

constexpr int kMargin = 8;
constexpr int kSampleWidth = 18;  // a legend entry's line or mark
// How far a drawn point reaches beyond its centre: half a mark, its border and the smoothing.
constexpr double kReach = FrequencyPlot::kMarkSize / 2 + 3;

// The smallest box of data points (time across, frequency up).
struct DataBox {
    double left = INFINITY, right = -INFINITY, low = INFINITY, high = -INFINITY;
    void add(QPointF p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    bool isEmpty() const { return left > right; }
};

// The multiples of `tick` from `from` to `to`, both ends included; a bit of slack, so that an
// end that is a multiple is numbered.
std::vector<double> multiplesOf(double tick, double from, double to) {
    std::vector<double> values;
    for (double k = std::ceil(from / tick - 1e-9); k <= std::floor(to / tick + 1e-9); ++k)
        values.push_back(k * tick);
    return values;
}

// A grid line lies on the middle of a pixel, so that it is one crisp pixel wide.
double onPixel(double at) {
    return std::floor(at) + 0.5;
}

}  // namespace

PlotSeries::PlotSeries(FrequencyPlot* plot, Style style, QPen pen, QBrush fill, QString name)
    : plot_(plot),
      style_(style),
      pen_(std::move(pen)),
      fill_(std::move(fill)),
      name_(std::move(name)) {}

void PlotSeries::append(double time, double value) {
    append(QList<QPointF>{QPointF(time, value)});
}

void PlotSeries::append(const QList<QPointF>& points) {
    if (points.isEmpty())
        return;
    const int first = count();
    points_.append(points);
    changed(first, count() - 1);
}

void PlotSeries::replace(int index, double time, double value) {
    const QPointF before = points_[index];
    points_[index] = QPointF(time, value);
    // The end of a flat line moved along it: only the stretch between its two ends changes.
    if (style_ == Style::Line && index > 0 && index == count() - 1 && before.y() == value &&
        points_[index - 1].y() == value) {
        plot_->repaintArea(QRectF(before, points_[index]));
        return;
    }
    changed(index, index, before);
}

void PlotSeries::removePoints(int index, int count) {
    if (count <= 0)
        return;
    points_.remove(index, count);
    plot_->repaintAll();
}

void PlotSeries::clear() {
    if (points_.isEmpty())
        return;
    points_.clear();
    plot_->repaintAll();
}

void PlotSeries::changed(int first, int last, std::optional<QPointF> before) {
    if (style_ == Style::Line) {
        first = std::max(0, first - 1);
        last = std::min(count() - 1, last + 1);
    }
    DataBox box;
    for (int i = first; i <= last; ++i)
        box.add(points_[i]);
    if (before)
        box.add(*before);
    if (!box.isEmpty())
        plot_->repaintArea(QRectF(QPointF(box.left, box.low), QPointF(box.right, box.high)));
}

FrequencyPlot::FrequencyPlot(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted: from the bitmap of the still parts, then the series over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
}

FrequencyPlot::~FrequencyPlot() = default;

PlotSeries* FrequencyPlot::addSeries(PlotSeries::Style style, QPen pen, QBrush fill, QString name) {
    const bool named = !name.isEmpty();
    series_.push_back(std::make_unique<PlotSeries>(this, style, std::move(pen), std::move(fill),
                                                   std::move(name)));
    if (named) {
        layOut();
        repaintAll();
    }
    return series_.back().get();
}

void FrequencyPlot::removeSeries(PlotSeries* series) {
    const auto at = std::find_if(series_.begin(), series_.end(),
                                 [&](const auto& held) { return held.get() == series; });
    if (at == series_.end())
        return;
    const bool named = !series->name().isEmpty();
    series_.erase(at);
    if (named)
        layOut();
    repaintAll();
}

void FrequencyPlot::showTimes(double from, double to, double tickInterval) {
    if (from == timeFrom_ && to == timeTo_ && tickInterval == timeTick_)
        return;
    timeFrom_ = from;
    timeTo_ = to;
    timeTick_ = tickInterval;
    layOut();
    repaintAll();
}

void FrequencyPlot::showFrequencies(double top, double tickInterval) {
    if (top == frequencyTop_ && tickInterval == frequencyTick_)
        return;
    frequencyTop_ = top;
    frequencyTick_ = tickInterval;
    layOut();
    repaintAll();
}

QPointF FrequencyPlot::pixelOf(QPointF point) const {
    const QRect& plot = frame_.plotArea;
    return QPointF(plot.left() + (point.x() - timeFrom_) / (timeTo_ - timeFrom_) * plot.width(),
                   plot.top() + plot.height() - point.y() / frequencyTop_ * plot.height());
}

void FrequencyPlot::repaintArea(const QRectF& area) {
    const QRectF pixels = QRectF(pixelOf(area.topLeft()), pixelOf(area.bottomRight()))
                              .normalized()
                              .adjusted(-kReach, -kReach, kReach, kReach);
    const QRect changed = pixels.toAlignedRect() & frame_.plotArea.adjusted(0, 0, 1, 1);
    if (!changed.isEmpty())
        update(changed);
}

void FrequencyPlot::repaintAll() {
    frameBitmap_ = QImage();
    update();
}

void FrequencyPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    frameBitmap_ = QImage();
}

void FrequencyPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut();
        repaintAll();
    }
}

// Where everything still stands: the legend along the bottom, above it the time axis's title and
// numbers, the frequency axis's title and numbers on the left, and the plot in the rest.
void FrequencyPlot::layOut() {
    const QFontMetrics numbers(font());
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics titles(titleFont);
    const std::vector<double> times = multiplesOf(timeTick_, timeFrom_, timeTo_);
    const std::vector<double> frequencies = multiplesOf(frequencyTick_, 0, frequencyTop_);
    auto timeText = [](double t) { return QString::number(t, 'f', 0); };
    auto frequencyText = [](double f) { return QString::number(f, 'f', 2); };

    int numberWidth = 0;
    for (double f : frequencies)
        numberWidth = std::max(numberWidth, numbers.horizontalAdvance(frequencyText(f)));
    const int lastTimeWidth =
        numbers.horizontalAdvance(timeText(times.empty() ? timeTo_ : times.back()));
    const int rowHeight = std::max(numbers.height(), int(kMarkSize) + 2);
    const int legendTop = height() - kMargin - rowHeight;
    const int timeTitleTop = legendTop - 6 - titles.height();
    const int timeNumbersTop = timeTitleTop - 2 - numbers.height();
    const int left = kMargin + titles.height() + 6 + numberWidth + 6;
    const int right = width() - std::max(kMargin, lastTimeWidth / 2 + 4);
    const int top = kMargin + numbers.height() / 2;
    const int bottom = timeNumbersTop - 5;

    Frame f;
    f.plotArea = QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
    frame_.plotArea = f.plotArea;  // pixelOf() maps by it
    for (double t : times) {
        const double x = onPixel(pixelOf(QPointF(t, 0)).x());
        f.gridLines.emplace_back(x, f.plotArea.top(), x, f.plotArea.bottom() + 1);
        const QString text = timeText(t);
        const int w = numbers.horizontalAdvance(text);
        f.timeNumbers.push_back({text, QRect(int(x) - w / 2, timeNumbersTop, w, numbers.height())});
    }
    for (double v : frequencies) {
        const double y = onPixel(pixelOf(QPointF(0, v)).y());
        f.gridLines.emplace_back(f.plotArea.left(), y, f.plotArea.right() + 1, y);
        const QString text = frequencyText(v);
        const int w = numbers.horizontalAdvance(text);
        f.frequencyNumbers.push_back(
            {text, QRect(left - 6 - w, int(y) - numbers.height() / 2, w, numbers.height())});
    }

    const QString timeTitle = QStringLiteral("time [time units]");
    const int timeTitleWidth = titles.horizontalAdvance(timeTitle);
    f.timeTitle = {timeTitle, QRect(f.plotArea.center().x() - timeTitleWidth / 2, timeTitleTop,
                                    timeTitleWidth, titles.height())};
    const QString frequencyTitle = QStringLiteral("frequency [f0]");
    const int frequencyTitleWidth = titles.horizontalAdvance(frequencyTitle);
    f.frequencyTitle = {frequencyTitle,
                        QRect(kMargin, f.plotArea.center().y() - frequencyTitleWidth / 2,
                              titles.height(), frequencyTitleWidth)};

    int legendWidth = 0;
    for (const auto& series : series_)
        if (!series->name().isEmpty())
            legendWidth += (legendWidth > 0 ? 16 : 0) + kSampleWidth + 5 +
                           numbers.horizontalAdvance(series->name());
    int x = (width() - legendWidth) / 2;
    for (const auto& series : series_) {
        if (series->name().isEmpty())
            continue;
        const int w = numbers.horizontalAdvance(series->name());
        f.legend.push_back(
            {series.get(),
             QRect(x, legendTop, kSampleWidth, rowHeight),
             {series->name(), QRect(x + kSampleWidth + 5, legendTop, w, rowHeight)}});
        x += kSampleWidth + 5 + w + 16;
    }
    frame_ = std::move(f);
}

void FrequencyPlot::drawFrame() {
    const qreal ratio = devicePixelRatioF();
    frameBitmap_ = QImage(size() * ratio, QImage::Format_RGB32);
    frameBitmap_.setDevicePixelRatio(ratio);
    frameBitmap_.fill(kBackground);
    QPainter painter(&frameBitmap_);
    painter.setPen(QPen(kGridColour, 1));
    for (const QLineF& line : frame_.gridLines)
        painter.drawLine(line);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(QRectF(frame_.plotArea).translated(0.5, 0.5));

    painter.setPen(kTextColour);
    for (const Text& number : frame_.timeNumbers)
        painter.drawText(number.rect, Qt::AlignCenter, number.text);
    for (const Text& number : frame_.frequencyNumbers)
        painter.drawText(number.rect, Qt::AlignRight | Qt::AlignVCenter, number.text);
    for (const LegendEntry& entry : frame_.legend)
        painter.drawText(entry.name.rect, Qt::AlignLeft | Qt::AlignVCenter, entry.name.text);

    QFont titleFont = font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.drawText(frame_.timeTitle.rect, Qt::AlignCenter, frame_.timeTitle.text);
    const QRect& upwards = frame_.frequencyTitle.rect;
    painter.save();
    painter.translate(QRectF(upwards).center());
    painter.rotate(-90);
    painter.drawText(
        QRect(-upwards.height() / 2, -upwards.width() / 2, upwards.height(), upwards.width()),
        Qt::AlignCenter, frame_.frequencyTitle.text);
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing);
    for (const LegendEntry& entry : frame_.legend) {
        const QPointF middle = QRectF(entry.sample).center();
        painter.setPen(entry.series->pen());
        painter.setBrush(entry.series->fill());
        if (entry.series->style() == PlotSeries::Style::Line)
            painter.drawLine(QPointF(entry.sample.left(), middle.y()),
                             QPointF(entry.sample.right() + 1, middle.y()));
        else
            painter.drawEllipse(middle, kMarkSize / 2, kMarkSize / 2);
    }
}

void FrequencyPlot::paintEvent(QPaintEvent* event) {
    if (frameBitmap_.isNull() || frameBitmap_.devicePixelRatio() != devicePixelRatioF())
        drawFrame();
    QPainter painter(this);
    const qreal ratio = frameBitmap_.devicePixelRatio();
    for (const QRect& area : event->region())
        painter.drawImage(QRectF(area), frameBitmap_,
                          QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    painter.setClipRect(frame_.plotArea.adjusted(0, 0, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& series : series_)
        drawSeries(painter, *series, event->rect());
}

// The part of a series that can reach into the area: the points whose marks it holds, and for a
// line the segments that cross it.
void FrequencyPlot::drawSeries(QPainter& painter, const PlotSeries& series,
                               const QRect& area) const {
    const QList<QPointF>& points = series.points();
    if (points.isEmpty())
        return;
    const QRect& plot = frame_.plotArea;
    auto timeAt = [&](double x) {
        return timeFrom_ + (x - plot.left()) / plot.width() * (timeTo_ - timeFrom_);
    };
    const double from = timeAt(area.left() - kReach);
    const double to = timeAt(area.right() + 1 + kReach);
    auto first = std::lower_bound(points.begin(), points.end(), from,
                                  [](const QPointF& p, double t) { return p.x() < t; });
    auto last = std::upper_bound(points.begin(), points.end(), to,
                                 [](double t, const QPointF& p) { return t < p.x(); });
    const bool line = series.style() == PlotSeries::Style::Line;
    if (line && first != points.begin())
        --first;
    if (line && last != points.end())
        ++last;
    painter.setPen(series.pen());
    painter.setBrush(series.fill());
    if (line) {
        QPolygonF polyline;
        for (auto p = first; p != last; ++p)
            polyline << pixelOf(*p);
        painter.drawPolyline(polyline);
    } else {
        for (auto p = first; p != last; ++p)
            painter.drawEllipse(pixelOf(*p), kMarkSize / 2, kMarkSize / 2);
    }
}

}  // namespace sonicle2
