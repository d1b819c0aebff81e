#include "present/frequency_graph.h"

#include <algorithm>
#include <cmath>

#include "numeric/decimal_text.h"
#include "present/texts.h"

namespace sonicle2 {
namespace {

constexpr int kMargin = 8;
constexpr int kSampleWidth = 18;  // a legend entry's line or mark
constexpr int kLegendGap = 16;    // between a legend entry's name and the next entry
constexpr int kLegendRowGap = 2;  // between the legend's rows, where it needs more than one
// How far a drawn point reaches beyond its centre: half a mark, its border and the smoothing.
constexpr double kReach = GraphDisplayList::kMarkSize / 2 + 3;

// The multiples of `tick` from `from` to `to`, both ends included; a bit of slack, so that an
// end that is a multiple is numbered.
std::vector<double> multiplesOf(double tick, double from, double to) {
    std::vector<double> values;
    for (double k = std::ceil(from / tick - 1e-9); k <= std::floor(to / tick + 1e-9); ++k)
        values.push_back(k * tick + 0.0);  // + 0.0: no "-0" for a first multiple of -0
    return values;
}

GraphSeries seriesOf(GraphSeries::Style style, GraphColour pen, double penWidth,
                     std::optional<GraphColour> fill, std::string name) {
    return GraphSeries{style, pen, penWidth, fill, std::move(name), {}};
}

// The colours of the stream emitted before the pass and of the pass, in a run that shows them.
constexpr GraphColour kBeforePassPen{0, 90, 90};
constexpr GraphColour kBeforePassFill{0, 128, 128};
constexpr GraphColour kPassPen{230, 150, 0};

// Made when asked for, so that its name is looked up in the language shown at that moment.
GraphSeries meanLineSeries() {
    return seriesOf(GraphSeries::Style::Line, {0, 110, 110}, 2, std::nullopt,
                    translated(NC_("graph legend", "received, mean")));
}

}  // namespace

GraphPoint GraphDisplayList::pixelOf(GraphPoint point) const {
    const GraphRect& plot = plotArea;
    return {plot.left + (point.x - timeFrom) / (timeTo - timeFrom) * plot.width,
            (plot.top + plot.height) - point.y / frequencyTop * plot.height};
}

double GraphDisplayList::timeAt(double x) const {
    return timeFrom + (x - plotArea.left) / plotArea.width * (timeTo - timeFrom);
}

std::pair<std::size_t, std::size_t> GraphDisplayList::pointsReaching(const GraphSeries& series,
                                                                     int left, int right) const {
    const std::vector<GraphPoint>& points = series.points;
    const double from = timeAt(left - kReach);
    const double to = timeAt(right + 1 + kReach);
    auto first = std::lower_bound(points.begin(), points.end(), from,
                                  [](const GraphPoint& p, double t) { return p.x < t; });
    auto last = std::upper_bound(points.begin(), points.end(), to,
                                 [](double t, const GraphPoint& p) { return t < p.x; });
    if (series.style == GraphSeries::Style::Line) {
        if (first != points.begin())
            --first;
        if (last != points.end())
            ++last;
    }
    return {static_cast<std::size_t>(first - points.begin()),
            static_cast<std::size_t>(std::max(first, last) - points.begin())};
}

FrequencyGraphDisplay::FrequencyGraphDisplay(GraphTextMeasure measure, std::string decimalSeparator)
    : measure_(std::move(measure)), separator_(std::move(decimalSeparator)) {
    using Style = GraphSeries::Style;
    list_.series = {
        seriesOf(Style::Line, {255, 0, 0}, 2, std::nullopt,
                 translated(NC_("graph legend", "emitted"))),
        seriesOf(Style::Line, {0, 0, 255}, 2, std::nullopt,
                 translated(NC_("graph legend", "received, formula"))),
        seriesOf(Style::Marks, {0, 120, 120}, 1, GraphColour{0, 200, 200},
                 translated(NC_("graph legend", "received, measured"))),
        seriesOf(Style::Line, kBeforePassPen, 2, std::nullopt, {}),
        seriesOf(Style::Marks, kBeforePassPen, 1, kBeforePassFill, {}),
        seriesOf(Style::Line, kPassPen, 2, std::nullopt, {}),
        meanLineSeries(),
    };
    restart();
}

void FrequencyGraphDisplay::resize(int width, int height) {
    if (width == list_.width && height == list_.height)
        return;
    list_.width = width;
    list_.height = height;
    changedWhole();
}

void FrequencyGraphDisplay::setTextMeasure(GraphTextMeasure measure) {
    measure_ = std::move(measure);
    changedWhole();
}

void FrequencyGraphDisplay::showTextsAnew() {
    changedWhole();
}

void FrequencyGraphDisplay::setDecimalSeparator(std::string separator) {
    if (separator == separator_)
        return;
    separator_ = std::move(separator);
    changedWhole();
}

std::vector<const GraphSeries*> FrequencyGraphDisplay::meanLines() const {
    std::vector<const GraphSeries*> lines;
    for (std::size_t i = kFirstMean; i < list_.series.size(); ++i)
        lines.push_back(&list_.series[i]);
    return lines;
}

void FrequencyGraphDisplay::restart() {
    list_.series.resize(kFirstMean + 1);
    for (GraphSeries& series : list_.series)
        series.points.clear();
    changedWhole();
    currentMean_.reset();
    recordsSeen_ = 0;
    stepsSeen_ = 0;
    settingsSeen_ = 0;
    linesEnd_ = 0;
    highest_ = 2;
    showTimes(0, 20);
    showFrequenciesUpTo(2.5);
}

// Every range comes with its tick interval, so that both axes are numbered from the start: at
// least 4 labelled ticks across whatever time span is shown.
void FrequencyGraphDisplay::showTimes(double from, double to) {
    const double tick = to - from <= 40 ? 5 : to - from <= 100 ? 10 : 20;
    if (from == list_.timeFrom && to == list_.timeTo && tick == timeTick_)
        return;
    list_.timeFrom = from;
    list_.timeTo = to;
    timeTick_ = tick;
    changedWhole();
}

void FrequencyGraphDisplay::showFrequenciesUpTo(double top) {
    const double tick = top <= 3 ? 0.25 : top <= 6 ? 0.5 : 1;
    if (top == list_.frequencyTop && tick == frequencyTick_)
        return;
    list_.frequencyTop = top;
    frequencyTick_ = tick;
    changedWhole();
    std::vector<GraphPoint>& pass = list_.series[kPass].points;
    if (!pass.empty())
        pass.back().y = top;
}

void FrequencyGraphDisplay::follow(const RunMeasurements& m) {
    if (m.runNumber() != run_) {
        run_ = m.runNumber();
        restart();
    }
    if (m.showsStreams() != showsStreams_) {
        showsStreams_ = m.showsStreams();
        changedWhole();  // the legend's names
    }
    if (m.formulaSteps().empty())
        return;
    const double now = m.latestTime();
    const std::size_t recordsBefore = recordsSeen_;
    const std::size_t stepsBefore = stepsSeen_;

    if (!showsStreams_)
        followFormula(m);
    // The window moves in steps of 10 time units: a new range draws the whole graph again.
    const double to = std::max(20.0, std::ceil(now / 10) * 10);
    const double from = std::max(0.0, to - kShownTime);
    addPoints(m, from);
    if (showsStreams_)
        followPass(m, from);
    const bool emittedStepped = followEmitted(m);

    // The lines reach the latest frame in steps of half a time unit, with every new point and at
    // the end of the run.
    if (emittedStepped || recordsSeen_ != recordsBefore || stepsSeen_ != stepsBefore ||
        m.latestEndedRun() || now - linesEnd_ >= kLineStep)
        extendLines(now);

    dropOlderThan(from);
    showTimes(from, to);
    showFrequenciesUpTo(std::ceil(highest_ * 1.15 * 2) / 2);
}

// The emitted line from the run's first frame on, with a step wherever the frequency changed:
// at the time it changed, however late the graph learns of it. Whether it stepped.
bool FrequencyGraphDisplay::followEmitted(const RunMeasurements& m) {
    const std::vector<SettingsStep>& steps = m.settingsSteps();
    const std::vector<GraphPoint>& line = list_.series[kEmitted].points;
    bool stepped = false;
    for (; settingsSeen_ < steps.size(); ++settingsSeen_) {
        const SettingsStep& step = steps[settingsSeen_];
        const double value = step.emittedInF0;
        if (line.empty()) {
            append(kEmitted, {{step.time, value}, {step.time, value}});
        } else if (line.back().y != value) {
            replace(kEmitted, line.size() - 1, {step.time, line.back().y});
            append(kEmitted, {{step.time, value}, {step.time, value}});
        } else {
            continue;
        }
        stepped = true;
        highest_ = std::max(highest_, value);
    }
    return stepped;
}

// The formula line: nothing is received before the first arrival, so it begins there with the
// value then in force; then a step where its value changes.
void FrequencyGraphDisplay::followFormula(const RunMeasurements& m) {
    const std::optional<double> first = m.firstArrivalTime();
    if (!first)
        return;
    const std::vector<FormulaStep>& steps = m.formulaSteps();
    const std::vector<GraphPoint>& line = list_.series[kFormula].points;
    if (line.empty()) {
        while (stepsSeen_ + 1 < steps.size() && steps[stepsSeen_ + 1].time <= *first)
            ++stepsSeen_;
        const double value = steps[stepsSeen_].valueInF0;
        append(kFormula, {{*first, value}, {*first, value}});
        highest_ = std::max(highest_, value);
        ++stepsSeen_;
    }
    for (; stepsSeen_ < steps.size(); ++stepsSeen_) {
        const FormulaStep& step = steps[stepsSeen_];
        replace(kFormula, line.size() - 1, {step.time, line.back().y});
        append(kFormula, {{step.time, step.valueInF0}, {step.time, step.valueInF0}});
        highest_ = std::max(highest_, step.valueInF0);
    }
}

// The points not yet shown, added at once; those already older than the window are never added.
void FrequencyGraphDisplay::addPoints(const RunMeasurements& m, double from) {
    const std::vector<PulseRecord>& records = m.records();
    // By index: a new mean line may move the series.
    auto measured = [&]() -> std::vector<GraphPoint>& { return list_.series[kMeasured].points; };
    const std::size_t fresh = measured().size();
    for (; recordsSeen_ < records.size(); ++recordsSeen_) {
        const PulseRecord& r = records[recordsSeen_];
        if (r.kind != PulseRecord::Kind::Received)
            continue;
        if (showsStreams_) {
            addStreamPoint(r, from);
            continue;
        }
        if (!r.meanInF0)
            currentMean_.reset();  // a stretch begins with this arrival
        else if (r.time >= from)
            addMean(r.time, *r.meanInF0);
        if (r.measuredInF0 && r.time >= from) {
            measured().push_back({r.time, *r.measuredInF0});
            highest_ = std::max(highest_, *r.measuredInF0);
        }
    }
    if (measured().size() > fresh)
        changed(kMeasured, fresh, measured().size() - 1);
}

// An arrival of a run that shows the two streams: its stream's formula line begins with it or
// steps to its value (a slider moved after the end), and its measured mark.
void FrequencyGraphDisplay::addStreamPoint(const PulseRecord& r, double from) {
    const bool before = r.stream == PassStream::EmittedBeforePass;
    const std::size_t formula = before ? kBeforeFormula : kFormula;
    const std::size_t measured = before ? kBeforeMeasured : kMeasured;
    if (r.formulaInF0) {
        const double value = *r.formulaInF0;
        const std::vector<GraphPoint>& line = list_.series[formula].points;
        if (line.empty()) {
            append(formula, {{r.time, value}, {r.time, value}});
        } else if (line.back().y != value) {
            replace(formula, line.size() - 1, {r.time, line.back().y});
            append(formula, {{r.time, value}, {r.time, value}});
        }
        highest_ = std::max(highest_, value);
    }
    if (r.measuredInF0 && r.time >= from) {
        append(measured, {{r.time, *r.measuredInF0}});
        highest_ = std::max(highest_, *r.measuredInF0);
    }
}

// The pass's line, once the run has passed, up to the top of the frequency axis.
void FrequencyGraphDisplay::followPass(const RunMeasurements& m, double from) {
    const std::optional<double> pass = m.passTime();
    if (pass && *pass >= from && list_.series[kPass].points.empty())
        append(kPass, {{*pass, 0}, {*pass, list_.frequencyTop}});
}

// A stretch's mean goes on a line of its own, so that no line joins the two sides of the passing.
void FrequencyGraphDisplay::addMean(double time, double value) {
    if (!currentMean_) {
        if (list_.series[kFirstMean].points.empty()) {
            currentMean_ = kFirstMean;
        } else {
            GraphSeries line = meanLineSeries();
            line.name.clear();
            list_.series.push_back(std::move(line));
            currentMean_ = list_.series.size() - 1;
        }
    }
    append(*currentMean_, {{time, value}});
}

// The emitted and formula lines on to now.
void FrequencyGraphDisplay::extendLines(double now) {
    for (const std::size_t line : {kEmitted, kFormula, kBeforeFormula}) {
        const std::vector<GraphPoint>& points = list_.series[line].points;
        if (!points.empty())
            replace(line, points.size() - 1, {now, points.back().y});
    }
    linesEnd_ = now;
}

// The lines keep their value at the left edge: a point older than the window is moved onto the
// edge rather than dropped while the line still runs through it. A stretch's mean line is let go
// with its last point. The frequency axis then follows what is left.
void FrequencyGraphDisplay::dropOlderThan(double time) {
    if (time <= 0)
        return;
    auto countBefore = [&](std::size_t series) {
        const std::vector<GraphPoint>& points = list_.series[series].points;
        std::size_t drop = 0;
        while (drop < points.size() && points[drop].x < time)
            ++drop;
        return drop;
    };
    bool dropped = false;
    for (const std::size_t marks : {kMeasured, kBeforeMeasured}) {
        const std::size_t marksDropped = countBefore(marks);
        removeFront(marks, marksDropped);
        dropped = dropped || marksDropped > 0;
    }
    if (const std::vector<GraphPoint>& pass = list_.series[kPass].points;
        !pass.empty() && pass.front().x < time)
        removeFront(kPass, pass.size());
    for (const std::size_t line : {kEmitted, kFormula, kBeforeFormula}) {
        const std::vector<GraphPoint>& points = list_.series[line].points;
        std::size_t drop = 0;
        while (drop + 1 < points.size() && points[drop + 1].x <= time)
            ++drop;
        removeFront(line, drop);
        if (!points.empty() && points.front().x < time)
            replace(line, 0, {time, points.front().y});
        dropped = dropped || drop > 0;
    }
    for (std::size_t mean = kFirstMean; mean < list_.series.size();) {
        removeFront(mean, countBefore(mean));
        if (!list_.series[mean].points.empty() || mean == kFirstMean || mean == currentMean_) {
            ++mean;
            continue;
        }
        list_.series.erase(list_.series.begin() + static_cast<std::ptrdiff_t>(mean));
        if (currentMean_ && *currentMean_ > mean)
            --*currentMean_;
        changedWhole();
    }
    if (dropped)
        highest_ = highestShown();
}

// The highest value the axis must show: that of any point of the emitted line, the formula
// lines or the measured marks, and at least 2 f0.
double FrequencyGraphDisplay::highestShown() const {
    double highest = 2;
    for (const std::size_t series :
         {kEmitted, kFormula, kMeasured, kBeforeFormula, kBeforeMeasured})
        for (const GraphPoint& p : list_.series[series].points)
            highest = std::max(highest, p.y);
    return highest;
}

void FrequencyGraphDisplay::append(std::size_t series, std::initializer_list<GraphPoint> points) {
    std::vector<GraphPoint>& held = list_.series[series].points;
    const std::size_t first = held.size();
    held.insert(held.end(), points);
    changed(series, first, held.size() - 1);
}

void FrequencyGraphDisplay::replace(std::size_t series, std::size_t index, GraphPoint point) {
    GraphSeries& s = list_.series[series];
    const GraphPoint before = s.points[index];
    s.points[index] = point;
    // The end of a flat line moved along it: only the stretch between its two ends changes.
    if (s.style == GraphSeries::Style::Line && index > 0 && index + 1 == s.points.size() &&
        before.y == point.y && s.points[index - 1].y == point.y) {
        changedArea(before, point);
        return;
    }
    changed(series, index, index, before);
}

void FrequencyGraphDisplay::removeFront(std::size_t series, std::size_t count) {
    if (count == 0)
        return;
    std::vector<GraphPoint>& points = list_.series[series].points;
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
    changedWhole();
}

// The points from first to last changed; for a line, so did the segments that join them to their
// neighbours; and where a replaced point stood before.
void FrequencyGraphDisplay::changed(std::size_t series, std::size_t first, std::size_t last,
                                    std::optional<GraphPoint> before) {
    const GraphSeries& s = list_.series[series];
    if (s.style == GraphSeries::Style::Line) {
        first = first > 0 ? first - 1 : 0;
        last = std::min(s.points.size() - 1, last + 1);
    }
    GraphPoint low = s.points[first], high = s.points[first];
    auto add = [&](const GraphPoint& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    };
    for (std::size_t i = first; i <= last; ++i)
        add(s.points[i]);
    if (before)
        add(*before);
    changedArea(low, high);
}

void FrequencyGraphDisplay::changedArea(GraphPoint a, GraphPoint b) {
    if (!wholeChanged_)
        changedAreas_.emplace_back(a, b);
}

void FrequencyGraphDisplay::changedWhole() {
    wholeChanged_ = true;
    laidOut_ = false;
    changedAreas_.clear();
}

GraphChange FrequencyGraphDisplay::takeChange() {
    GraphChange change;
    const GraphDisplayList& shown = list();
    change.whole = wholeChanged_;
    if (!wholeChanged_) {
        const GraphRect& plot = shown.plotArea;
        for (const auto& [a, b] : changedAreas_) {
            const GraphPoint p = shown.pixelOf(a), q = shown.pixelOf(b);
            const int left = std::max(plot.left, int(std::floor(std::min(p.x, q.x) - kReach)));
            const int top = std::max(plot.top, int(std::floor(std::min(p.y, q.y) - kReach)));
            const int right =
                std::min(plot.left + plot.width + 1, int(std::ceil(std::max(p.x, q.x) + kReach)));
            const int bottom =
                std::min(plot.top + plot.height + 1, int(std::ceil(std::max(p.y, q.y) + kReach)));
            if (right > left && bottom > top)
                change.areas.push_back({left, top, right - left, bottom - top});
        }
    }
    wholeChanged_ = false;
    changedAreas_.clear();
    return change;
}

const GraphDisplayList& FrequencyGraphDisplay::list() {
    if (!laidOut_)
        layOut();
    return list_;
}

std::string FrequencyGraphDisplay::timeText(double time) const {
    return fixedText(static_cast<ext>(time), 0);
}

std::string FrequencyGraphDisplay::frequencyText(double frequency) const {
    std::string text = fixedText(static_cast<ext>(frequency), 2);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, separator_);
    return text;
}

// Where everything still stands: the legend along the bottom (in two rows or more where one is
// too narrow for it), above it the time axis's title and
// numbers, the frequency axis's title and numbers on the left, and the plot in the rest.
void FrequencyGraphDisplay::layOut() {
    GraphDisplayList& f = list_;
    // The legend's names in the language shown now: it may have changed since the series began.
    f.series[kEmitted].name = translated(NC_("graph legend", "emitted"));
    f.series[kFormula].name = translated(NC_("graph legend", "received, formula"));
    f.series[kMeasured].name = translated(NC_("graph legend", "received, measured"));
    // A run that shows the two streams has no mean lines, and names the stream before the pass
    // and the pass instead.
    f.series[kBeforeMeasured].name =
        showsStreams_ ? translated(NC_("graph legend", "before the pass")) : std::string();
    f.series[kPass].name = showsStreams_ ? translated(NC_("graph legend", "pass")) : std::string();
    f.series[kFirstMean].name = showsStreams_ ? std::string() : meanLineSeries().name;
    const int numberHeight = measure_.numberHeight;
    const int titleHeight = measure_.titleHeight;
    auto widthOf = [&](const std::string& text, bool bold = false) {
        return measure_.width ? measure_.width(text, bold) : 0;
    };
    const std::vector<double> times = multiplesOf(timeTick_, f.timeFrom, f.timeTo);
    const std::vector<double> frequencies = multiplesOf(frequencyTick_, 0, f.frequencyTop);

    std::vector<std::string> frequencyTexts;
    int numberWidth = 0;
    for (double v : frequencies) {
        frequencyTexts.push_back(frequencyText(v));
        numberWidth = std::max(numberWidth, widthOf(frequencyTexts.back()));
    }
    const int lastTimeWidth = widthOf(timeText(times.empty() ? f.timeTo : times.back()));
    const int rowHeight = std::max(numberHeight, int(GraphDisplayList::kMarkSize) + 2);
    // The legend's entries, in rows: as many in a row as its width holds, each row centred.
    struct Entry {
        std::size_t series;
        int width;  // its sample and name
    };
    std::vector<std::vector<Entry>> legendRows;
    std::vector<int> legendRowWidths;
    for (std::size_t i = 0; i < f.series.size(); ++i) {
        const std::string& name = f.series[i].name;
        if (name.empty())
            continue;
        const Entry entry{i, kSampleWidth + 5 + widthOf(name)};
        const bool fits =
            !legendRows.empty() &&
            legendRowWidths.back() + kLegendGap + entry.width <= f.width - 2 * kMargin;
        if (!fits) {
            legendRows.emplace_back();
            legendRowWidths.push_back(-kLegendGap);
        }
        legendRows.back().push_back(entry);
        legendRowWidths.back() += kLegendGap + entry.width;
    }
    const int legendRowCount = std::max(1, int(legendRows.size()));
    const int legendTop =
        f.height - kMargin - legendRowCount * rowHeight - (legendRowCount - 1) * kLegendRowGap;
    const int timeTitleTop = legendTop - 6 - titleHeight;
    const int timeNumbersTop = timeTitleTop - 2 - numberHeight;
    const int left = kMargin + titleHeight + 6 + numberWidth + 6;
    const int right = f.width - std::max(kMargin, lastTimeWidth / 2 + 4);
    const int top = kMargin + numberHeight / 2;
    const int bottom = timeNumbersTop - 5;
    f.plotArea = {left, top, std::max(1, right - left), std::max(1, bottom - top)};

    f.gridLines.clear();
    f.timeNumbers.clear();
    for (double t : times) {
        const int x = int(std::floor(f.pixelOf({t, 0}).x));
        f.gridLines.push_back({GraphGridLine::Direction::Up, x});
        std::string text = timeText(t);
        const int w = widthOf(text);
        f.timeNumbers.push_back({std::move(text), {x - w / 2, timeNumbersTop, w, numberHeight}});
    }
    f.frequencyNumbers.clear();
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const int y = int(std::floor(f.pixelOf({0, frequencies[i]}).y));
        f.gridLines.push_back({GraphGridLine::Direction::Across, y});
        const int w = widthOf(frequencyTexts[i]);
        f.frequencyNumbers.push_back(
            {std::move(frequencyTexts[i]), {left - 6 - w, y - numberHeight / 2, w, numberHeight}});
    }

    const int centreX = (f.plotArea.left + f.plotArea.right()) / 2;
    const int centreY = (f.plotArea.top + f.plotArea.bottom()) / 2;
    const std::string timeTitle = translated("time [time units]");
    const int timeTitleWidth = widthOf(timeTitle, true);
    f.timeTitle = {timeTitle,
                   {centreX - timeTitleWidth / 2, timeTitleTop, timeTitleWidth, titleHeight}};
    const std::string frequencyTitle = translated("frequency [f0]");
    const int frequencyTitleWidth = widthOf(frequencyTitle, true);
    f.frequencyTitle = {
        frequencyTitle,
        {kMargin, centreY - frequencyTitleWidth / 2, titleHeight, frequencyTitleWidth}};

    f.legend.clear();
    for (std::size_t row = 0; row < legendRows.size(); ++row) {
        int x = (f.width - legendRowWidths[row]) / 2;
        const int y = legendTop + int(row) * (rowHeight + kLegendRowGap);
        for (const Entry& entry : legendRows[row]) {
            const std::string& name = f.series[entry.series].name;
            const int w = entry.width - kSampleWidth - 5;
            f.legend.push_back({entry.series,
                                {x, y, kSampleWidth, rowHeight},
                                {name, {x + kSampleWidth + 5, y, w, rowHeight}}});
            x += entry.width + kLegendGap;
        }
    }
    laidOut_ = true;
}

}  // namespace sonicle2
