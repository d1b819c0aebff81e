/*
 * Paints pulse marks onto a picture and answers tooltip requests over it. Both addMark forms skip
 * a mark equal to the last of their own kind, and clearMarks forgets both, so a mark repeated
 * after clearing is painted again. Tooltip text comes from a callback given the pointer's row.
 */
#include "app/pulse_chart_view.h"

#include <QHelpEvent>
#include <QToolTip>

#include "model/geometry.h"
#include "model/pulse_charts.h"

namespace sonicle2 {

PulseChartView::PulseChartView(QWidget* parent, QPoint position, Rgb markColour)
    : PictureView(parent, QRect(position, QSize(kChartWidth, kChartHeight))),
      markColour_(markColour) {}

void PulseChartView::clearMarks() {
    clear(kBlack);
    lastMarkRow_.reset();
    lastMark_.reset();
}

// Every frame of a pulse period marks the same row again: the pixels are those already there,
// and nothing is painted or shown anew.
void PulseChartView::addMark(std::int32_t row) {
    if (!isOnChart(row) || row == lastMarkRow_)
        return;
    paint(chartMark(row, markColour_));
    lastMarkRow_ = row;
}

void PulseChartView::addMark(const Shape& mark) {
    // A box from -3 to 2 still reaches the chart; one ending at 0 is dropped.
    const bool onChart = mark.box.y2 > 0 && mark.box.y1 < kChartHeight;
    if (!onChart || mark == lastMark_)
        return;
    paint(mark);
    lastMark_ = mark;
}

void PulseChartView::setReadingAt(std::function<QString(int row)> readingAt) {
    readingAt_ = std::move(readingAt);
}

bool PulseChartView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !readingAt_)
        return PictureView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString reading = readingAt_(help->pos().y());
    if (reading.isEmpty()) {
        QToolTip::hideText();
        // Ignored, the request goes on to the parent widget.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), reading, this);
    }
    return true;
}

}  // namespace sonicle2
