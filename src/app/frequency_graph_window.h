// The frequency graph: a window beside the main one that follows the run live. Time (in time
// units) runs across, frequency in f0 up: the emitted frequency as a red line, each received
// pulse from the second on as an aqua point measured from the time since the arrival before it,
// the mean of those points for each steady stretch as a dark line (a line of its own on each side
// of the passing, which converges on the formula), and the formula's received frequency as a blue
// line from the first arrival on that steps where the two pass each other.
// It shows the last 200 time units, which hold a whole run; older points are let go, so a
// session resumed for hours keeps a flat memory.
// The picture is app/frequency_plot.h: a change repaints only what it touches.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/tools_module.h"
#include "model/run_measurements.h"

namespace sonicle2 {

class FrequencyPlot;
class PlotSeries;

class FrequencyGraphWindow : public QWidget, public FrequencyGraph {
    Q_OBJECT
  public:
    explicit FrequencyGraphWindow(QWidget* parent);

    // Brings the graph up to date with the measurements: only what is new since the last call
    // is added, and a new run starts the graph afresh.
    void follow(const RunMeasurements& measurements) override;
    QWidget* widget() override { return this; }

    inline static constexpr double kShownTime = 200;
    // How far the latest frame runs ahead of the lines' ends at most, in time units (less half a
    // tick, so that frame times a few bits off the tick grid still step every 5 ticks).
    inline static constexpr double kLineStep = 0.45;

    const PlotSeries* emittedLine() const { return emitted_; }
    const PlotSeries* measuredPoints() const { return measured_; }
    const PlotSeries* formulaLine() const { return formula_; }
    // One line per steady stretch shown, the oldest first; only the first is named in the legend.
    const std::vector<PlotSeries*>& meanLines() const { return means_; }
    FrequencyPlot* plot() const { return plot_; }

  private:
    void restart();
    void followFormula(const RunMeasurements& m);
    void extendLines(double start, double now, double emitted);
    void addPoints(const RunMeasurements& m, double from);
    void addMean(double time, double value);
    void showTimes(double from, double to);
    void showFrequenciesUpTo(double top);
    void dropOlderThan(double time);

    FrequencyPlot* plot_;
    PlotSeries* emitted_;
    PlotSeries* measured_;
    PlotSeries* formula_;
    std::vector<PlotSeries*> means_;     // the first one always, named in the legend
    PlotSeries* currentMean_ = nullptr;  // the stretch being measured; null: a new one begins

    std::uint64_t run_ = 0;
    std::size_t recordsSeen_ = 0;
    std::size_t stepsSeen_ = 0;
    double highest_ = 0;
    double linesEnd_ = 0;  // where the lines end
};

}  // namespace sonicle2
