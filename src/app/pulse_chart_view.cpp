#include "app/pulse_chart_view.h"

#include "core/geometry.h"
#include "core/pulse_charts.h"

namespace sonicle2 {

PulseChartView::PulseChartView(QWidget* parent, QPoint position, Rgb markColour)
    : PictureView(parent, QRect(position, QSize(kChartWidth, kChartHeight))),
      markColour_(markColour) {}

void PulseChartView::clearMarks() {
    clear(kBlack);
}

void PulseChartView::addMark(std::int32_t row) {
    if (isOnChart(row))
        paint(chartMark(row, markColour_));
}

}  // namespace sonicle2
