// The frequency graph: a window beside the main one that follows the run live. What it shows and
// where is decided in present/frequency_graph.h; app/frequency_plot.h paints it.
#pragma once

#include <QWidget>

#include "app/tools_module.h"
#include "model/run_measurements.h"

namespace sonicle2 {

class FrequencyPlot;

class FrequencyGraphWindow : public QWidget, public FrequencyGraph {
    Q_OBJECT
  public:
    explicit FrequencyGraphWindow(QWidget* parent);

    // Brings the graph up to date with the measurements: only what is new since the last call
    // is read, and a new run starts the graph afresh.
    void follow(const RunMeasurements& measurements) override;
    QWidget* widget() override { return this; }

    FrequencyPlot* plot() const { return plot_; }

  protected:
    // A change of the language (QEvent::LanguageChange) shows the title in the new one.
    void changeEvent(QEvent* event) override;

  private:
    FrequencyPlot* plot_;
};

}  // namespace sonicle2
