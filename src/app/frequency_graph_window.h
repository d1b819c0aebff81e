// The frequency graph: a window beside the main one that follows the run live. Time (in time
// units) runs across, frequency in f0 up: the emitted frequency as a red line, each received
// pulse from the second on as an aqua point measured from the time since the arrival before it,
// and the formula's received frequency as a blue line that steps where the two pass each other.
// It shows the last 200 time units, which hold a whole run; older points are let go, so a
// session resumed for hours keeps a flat memory.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/tools_module.h"
#include "core/run_measurements.h"

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace sonicle2 {

class FrequencyGraphWindow : public QWidget, public FrequencyGraph {
    Q_OBJECT
  public:
    explicit FrequencyGraphWindow(QWidget* parent);

    // Brings the graph up to date with the measurements: only what is new since the last call
    // is added, and a new run starts the graph afresh.
    void follow(const RunMeasurements& measurements) override;
    QWidget* widget() override { return this; }

    inline static constexpr double kShownTime = 200;

    QLineSeries* emittedLine() const { return emitted_; }
    QScatterSeries* measuredPoints() const { return measured_; }
    QLineSeries* formulaLine() const { return formula_; }

  private:
    void restart();
    void dropOlderThan(double time);

    QChart* chart_;
    QLineSeries* emitted_;
    QScatterSeries* measured_;
    QLineSeries* formula_;
    QValueAxis* timeAxis_;
    QValueAxis* frequencyAxis_;

    std::uint64_t run_ = 0;
    std::size_t recordsSeen_ = 0;
    std::size_t stepsSeen_ = 0;
    double highest_ = 0;
};

}  // namespace sonicle2
