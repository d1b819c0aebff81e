// One of the two 60 x 480 pulse charts: black until marked, one mark per pulse in its colour.
// Marks add up over a run; Start clears the chart.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/picture_view.h"

namespace sonicle2 {

class PulseChartView : public PictureView {
    Q_OBJECT
  public:
    PulseChartView(QWidget* parent, QPoint position, Rgb markColour);

    void clearMarks();
    void addMark(std::int32_t row);  // a row below the chart shows nothing
    // A mark or the pass's ticks as the core gives them (model/pulse_charts.h); the same shape
    // again at once changes nothing.
    void addMark(const Shape& mark);

    // What pointing at a row shows: the reading of the pulse marked there (empty: nothing).
    void setReadingAt(std::function<QString(int row)> readingAt);

  protected:
    bool event(QEvent* event) override;

  private:
    Rgb markColour_;
    std::optional<std::int32_t> lastMarkRow_;  // the last mark painted since the chart was cleared
    std::optional<Shape> lastMark_;
    std::function<QString(int row)> readingAt_;
};

}  // namespace sonicle2
