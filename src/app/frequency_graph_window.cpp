#include "app/frequency_graph_window.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/frequency_plot.h"

namespace sonicle2 {
namespace {

void removeBefore(PlotSeries* series, double time) {
    int drop = 0;
    while (drop < series->count() && series->at(drop).x() < time)
        ++drop;
    series->removePoints(0, drop);
}

}  // namespace

FrequencyGraphWindow::FrequencyGraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frequencyGraph"));
    setWindowTitle(QStringLiteral("Frequency graph"));
    resize(640, 420);

    plot_ = new FrequencyPlot(this);
    plot_->setObjectName(QStringLiteral("frequencyChart"));
    using Style = PlotSeries::Style;
    emitted_ = plot_->addSeries(Style::Line, QPen(QColor(255, 0, 0), 2), Qt::NoBrush,
                                QStringLiteral("emitted"));
    formula_ = plot_->addSeries(Style::Line, QPen(QColor(0, 0, 255), 2), Qt::NoBrush,
                                QStringLiteral("received, formula"));
    measured_ = plot_->addSeries(Style::Marks, QPen(QColor(0, 120, 120), 1), QColor(0, 200, 200),
                                 QStringLiteral("received, measured"));
    means_.push_back(plot_->addSeries(Style::Line, QPen(QColor(0, 110, 110), 2), Qt::NoBrush,
                                      QStringLiteral("received, mean")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    restart();
}

void FrequencyGraphWindow::restart() {
    emitted_->clear();
    measured_->clear();
    formula_->clear();
    means_.front()->clear();
    for (std::size_t i = 1; i < means_.size(); ++i)
        plot_->removeSeries(means_[i]);
    means_.resize(1);
    currentMean_ = nullptr;
    recordsSeen_ = 0;
    stepsSeen_ = 0;
    linesEnd_ = 0;
    highest_ = 2;
    showTimes(0, 20);
    showFrequenciesUpTo(2.5);
}

// Every range comes with its tick interval, so that both axes are numbered from the start: at
// least 4 labelled ticks across whatever time span is shown.
void FrequencyGraphWindow::showTimes(double from, double to) {
    plot_->showTimes(from, to, to - from <= 40 ? 5 : to - from <= 100 ? 10 : 20);
}

void FrequencyGraphWindow::showFrequenciesUpTo(double top) {
    plot_->showFrequencies(top, top <= 3 ? 0.25 : top <= 6 ? 0.5 : 1);
}

void FrequencyGraphWindow::follow(const RunMeasurements& m) {
    if (m.runNumber() != run_) {
        run_ = m.runNumber();
        restart();
    }
    if (m.formulaSteps().empty())
        return;
    const double now = m.latestTime();
    const std::size_t recordsBefore = recordsSeen_;
    const std::size_t stepsBefore = stepsSeen_;

    followFormula(m);
    // The window moves in steps of 10 time units: a new range draws the whole graph again.
    const double to = std::max(20.0, std::ceil(now / 10) * 10);
    const double from = std::max(0.0, to - kShownTime);
    addPoints(m, from);

    // The lines reach the latest frame in steps of half a time unit, with every new point and at
    // the end of the run: each step is a repaint of the window, however small.
    const double emitted = m.emittedInF0();
    const bool emittedChanged =
        emitted_->count() == 0 || emitted_->at(emitted_->count() - 1).y() != emitted;
    if (emittedChanged || recordsSeen_ != recordsBefore || stepsSeen_ != stepsBefore ||
        m.latestEndedRun() || now - linesEnd_ >= kLineStep)
        extendLines(m.formulaSteps().front().time, now, emitted);

    dropOlderThan(from);
    showTimes(from, to);
    showFrequenciesUpTo(std::ceil(highest_ * 1.15 * 2) / 2);
}

// The emitted line from the first time shown to now, with a step where the frequency slider
// moved after the end; the formula line on to now.
void FrequencyGraphWindow::extendLines(double start, double now, double emitted) {
    if (emitted_->count() == 0) {
        emitted_->append(start, emitted);
        emitted_->append(now, emitted);
    } else if (emitted_->at(emitted_->count() - 1).y() != emitted) {
        const double before = emitted_->at(emitted_->count() - 1).y();
        emitted_->replace(emitted_->count() - 1, now, before);
        emitted_->append(now, emitted);
        emitted_->append(now, emitted);
    } else {
        emitted_->replace(emitted_->count() - 1, now, emitted);
    }
    highest_ = std::max(highest_, emitted);
    if (formula_->count() > 0)
        formula_->replace(formula_->count() - 1, now, formula_->at(formula_->count() - 1).y());
    linesEnd_ = now;
}

// The formula line: nothing is received before the first arrival, so it begins there with the
// value then in force; then a step where its value changes.
void FrequencyGraphWindow::followFormula(const RunMeasurements& m) {
    const std::optional<double> first = m.firstArrivalTime();
    if (!first)
        return;
    const std::vector<FormulaStep>& steps = m.formulaSteps();
    if (formula_->count() == 0) {
        while (stepsSeen_ + 1 < steps.size() && steps[stepsSeen_ + 1].time <= *first)
            ++stepsSeen_;
        const double value = steps[stepsSeen_].valueInF0;
        formula_->append(*first, value);
        formula_->append(*first, value);
        highest_ = std::max(highest_, value);
        ++stepsSeen_;
    }
    for (; stepsSeen_ < steps.size(); ++stepsSeen_) {
        const FormulaStep& step = steps[stepsSeen_];
        const int last = formula_->count() - 1;
        formula_->replace(last, step.time, formula_->at(last).y());
        formula_->append(step.time, step.valueInF0);
        formula_->append(step.time, step.valueInF0);
        highest_ = std::max(highest_, step.valueInF0);
    }
}

// The points not yet shown, added at once (one repaint for all of them); those already older
// than the window are never added.
void FrequencyGraphWindow::addPoints(const RunMeasurements& m, double from) {
    const std::vector<PulseRecord>& records = m.records();
    QList<QPointF> fresh;
    for (; recordsSeen_ < records.size(); ++recordsSeen_) {
        const PulseRecord& r = records[recordsSeen_];
        if (r.kind != PulseRecord::Kind::Received)
            continue;
        if (!r.meanInF0)
            currentMean_ = nullptr;  // a stretch begins with this arrival
        else if (r.time >= from)
            addMean(r.time, *r.meanInF0);
        if (r.measuredInF0 && r.time >= from) {
            fresh.append(QPointF(r.time, *r.measuredInF0));
            highest_ = std::max(highest_, *r.measuredInF0);
        }
    }
    if (!fresh.isEmpty())
        measured_->append(fresh);
}

// A stretch's mean goes on its own line, so that no line joins the two sides of the passing.
void FrequencyGraphWindow::addMean(double time, double value) {
    if (currentMean_ == nullptr) {
        if (means_.front()->count() == 0) {
            currentMean_ = means_.front();
        } else {
            const PlotSeries* first = means_.front();
            currentMean_ = plot_->addSeries(first->style(), first->pen(), first->fill(), QString());
            means_.push_back(currentMean_);
        }
    }
    currentMean_->append(time, value);
}

// The lines keep their value at the left edge: a point older than the window is moved onto the
// edge rather than dropped while the line still runs through it. A stretch's mean line is let go
// with its last point.
void FrequencyGraphWindow::dropOlderThan(double time) {
    if (time <= 0)
        return;
    removeBefore(measured_, time);
    for (PlotSeries* line : {emitted_, formula_}) {
        int drop = 0;
        while (drop + 1 < line->count() && line->at(drop + 1).x() <= time)
            ++drop;
        if (drop > 0)
            line->removePoints(0, drop);
        if (line->count() > 0 && line->at(0).x() < time)
            line->replace(0, time, line->at(0).y());
    }
    for (auto mean = means_.begin(); mean != means_.end();) {
        removeBefore(*mean, time);
        if ((*mean)->count() > 0 || mean == means_.begin() || *mean == currentMean_) {
            ++mean;
            continue;
        }
        plot_->removeSeries(*mean);
        mean = means_.erase(mean);
    }
}

}  // namespace sonicle2
