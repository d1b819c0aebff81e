// The frequency graph, decided once for every front end: what it shows of a run and where each
// part of it stands, as a display list that a front end paints with its own painter.
//
// Time (in time units) runs across, frequency in f0 up: the emitted frequency as a red line, with
// a step wherever the frequency slider moved after the end of a run; each received pulse from the
// second on as an aqua mark, measured from the time since the arrival before it; the mean of
// those marks for each steady stretch as a dark line (a line of its own on each side of the
// passing, which converges on the formula); and the formula's received frequency as a blue line
// from the first arrival on, which steps where the two pass each other.
// A run in the faster-than-sound mode (RunMeasurements::showsStreams) shows its two streams each
// on its own instead, since faster than sound they come at once: the pulses emitted from the
// pass on as the aqua marks with the blue formula line, those emitted before it as dark marks
// with a dark formula line, each measured from the arrival before it of its own stream; no mean
// lines (the stretches would mix the two streams); and the pass as an upright orange line.
// It shows the last 200 time units, which hold a whole run; older points are let go, so a
// session resumed for hours keeps a flat memory, and the frequency axis follows the points still
// shown, up as well as down.
//
// Every value is read from the run's measurements, which record every settings change at the
// moment it happened: a graph opened late, or followed only while it is open, shows the run as
// one that followed it all along.
//
// Pixels: x to the right, y down, (0, 0) the top left corner of the graph's area. A front end
// gives the size, how wide a text is, the heights of its two fonts (numbers, and bold titles)
// and its decimal separator; the graph says what changed since it was last asked, so that the
// front end repaints only that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/run_measurements.h"

namespace sonicle2 {

struct GraphPoint {
    double x;  // time units, or pixels
    double y;  // f0, or pixels
    friend bool operator==(const GraphPoint&, const GraphPoint&) = default;
};

struct GraphColour {
    std::uint8_t red, green, blue;
    friend bool operator==(const GraphColour&, const GraphColour&) = default;
};

// Whole pixels: the columns left to left + width - 1, the rows top to top + height - 1.
struct GraphRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
    friend bool operator==(const GraphRect&, const GraphRect&) = default;
};

// A text and the box it is written in: numbers and legend names in the numbers' font, the two
// titles in the bold one.
struct GraphText {
    std::string text;
    GraphRect rect;
};

// One line or one set of round marks, its points (time, f0) in time order.
struct GraphSeries {
    enum class Style { Line, Marks };
    Style style;
    GraphColour pen;
    double penWidth;
    std::optional<GraphColour> fill;  // the marks' inside
    std::string name;                 // empty for a series the legend leaves out
    std::vector<GraphPoint> points;
};

// A grid line one pixel wide across the plot, in pixel column or row `at`.
struct GraphGridLine {
    enum class Direction { Across, Up };
    Direction direction;  // Up: a time's line, in column `at`; Across: a frequency's, in row `at`
    int at;
};

struct GraphLegendEntry {
    std::size_t series;  // in GraphDisplayList::series
    GraphRect sample;    // where its line (across the middle) or its mark (in the middle) stands
    GraphText name;      // written left-aligned, centred up and down
};

// Everything the graph shows, in the order it is painted: the background, the grid, the plot's
// border, the numbers (times centred under their lines, frequencies right-aligned left of
// theirs), the legend, the titles (the frequency's written upwards, centred in its turned box),
// and the series over them, clipped to the plot and its border.
struct GraphDisplayList {
    inline static constexpr GraphColour kBackground{255, 255, 255};
    inline static constexpr GraphColour kGridColour{215, 215, 215};
    inline static constexpr GraphColour kBorderColour{150, 150, 150};
    inline static constexpr GraphColour kTextColour{40, 40, 40};
    inline static constexpr double kMarkSize = 7;  // a mark's diameter

    int width = 0, height = 0;
    GraphRect
        plotArea;  // its border runs along its edges, one pixel outside on the right and below
    std::vector<GraphGridLine> gridLines;
    std::vector<GraphText> timeNumbers;
    std::vector<GraphText> frequencyNumbers;
    GraphText timeTitle;
    GraphText frequencyTitle;
    std::vector<GraphLegendEntry> legend;
    // Drawn in this order, the first at the bottom: the emitted line, the formula line, the
    // measured marks, the formula line and the marks of the pulses emitted before the pass and
    // the pass's line (these three empty but in a run that shows the two streams), then a mean
    // line for each steady stretch shown, the oldest first.
    std::vector<GraphSeries> series;

    // The time and frequency shown: time from timeFrom to timeTo across the plot, frequency from
    // 0 to frequencyTop up it.
    double timeFrom = 0, timeTo = 1, frequencyTop = 1;

    // Where a point (time, f0) stands, in pixels; the time at a pixel column.
    GraphPoint pixelOf(GraphPoint point) const;
    double timeAt(double x) const;
    // The points of a series that can reach into the pixel columns from `left` to `right`: those
    // whose marks do, and for a line those joined to them. As indices, [first, last).
    std::pair<std::size_t, std::size_t> pointsReaching(const GraphSeries& series, int left,
                                                       int right) const;
};

// How a front end writes text: the width in pixels of a text in the numbers' font or the bold
// titles' font, and the height of a line of each.
struct GraphTextMeasure {
    std::function<int(const std::string& text, bool bold)> width;
    int numberHeight = 0;
    int titleHeight = 0;
};

// What changed since the graph was last asked: the whole picture (its layout moved), or only
// the pixels in these rectangles, each within the plot and its border.
struct GraphChange {
    bool whole = false;
    std::vector<GraphRect> areas;
    bool any() const { return whole || !areas.empty(); }
};

class FrequencyGraphDisplay {
  public:
    inline static constexpr double kShownTime = 200;
    // How far the latest frame runs ahead of the lines' ends at most, in time units (less half a
    // tick, so that frame times a few bits off the tick grid still step every 5 ticks): each step
    // is a repaint, however small.
    inline static constexpr double kLineStep = 0.45;

    FrequencyGraphDisplay(GraphTextMeasure measure, std::string decimalSeparator);

    void resize(int width, int height);
    void setTextMeasure(GraphTextMeasure measure);
    void setDecimalSeparator(std::string separator);
    // Lays the graph out again in the texts of the language chosen since (present/texts.h).
    void showTextsAnew();

    // Brings the graph up to date with the measurements: only what is new since the last call
    // is read, and a new run starts the graph afresh.
    void follow(const RunMeasurements& measurements);

    // The display list for the present size and texts.
    const GraphDisplayList& list();
    // What changed since the last call, in the pixels of list().
    GraphChange takeChange();

    const GraphSeries& emittedLine() const { return list_.series[kEmitted]; }
    const GraphSeries& formulaLine() const { return list_.series[kFormula]; }
    const GraphSeries& measuredPoints() const { return list_.series[kMeasured]; }
    // One line per steady stretch shown, the oldest first; only the first is named.
    std::vector<const GraphSeries*> meanLines() const;
    // In a run that shows the two streams: the formula line and the measured marks of the
    // pulses emitted before the pass (formulaLine() and measuredPoints() hold the others'), and
    // the pass's line, from frequency 0 to the top of the axis at the pass's time.
    const GraphSeries& beforePassFormulaLine() const { return list_.series[kBeforeFormula]; }
    const GraphSeries& beforePassPoints() const { return list_.series[kBeforeMeasured]; }
    const GraphSeries& passLine() const { return list_.series[kPass]; }

  private:
    static constexpr std::size_t kEmitted = 0, kFormula = 1, kMeasured = 2, kBeforeFormula = 3,
                                 kBeforeMeasured = 4, kPass = 5, kFirstMean = 6;

    void restart();
    void followFormula(const RunMeasurements& m);
    bool followEmitted(const RunMeasurements& m);
    void addPoints(const RunMeasurements& m, double from);
    void addStreamPoint(const PulseRecord& r, double from);
    void followPass(const RunMeasurements& m, double from);
    void addMean(double time, double value);
    void extendLines(double now);
    void dropOlderThan(double time);
    void showTimes(double from, double to);
    void showFrequenciesUpTo(double top);
    double highestShown() const;

    // Changes to a series, each noting the area it touches.
    void append(std::size_t series, std::initializer_list<GraphPoint> points);
    void replace(std::size_t series, std::size_t index, GraphPoint point);
    void removeFront(std::size_t series, std::size_t count);
    void changed(std::size_t series, std::size_t first, std::size_t last,
                 std::optional<GraphPoint> before = std::nullopt);
    void changedArea(GraphPoint a, GraphPoint b);
    void changedWhole();

    void layOut();
    std::string timeText(double time) const;
    std::string frequencyText(double frequency) const;

    GraphTextMeasure measure_;
    std::string separator_;
    GraphDisplayList list_;
    bool laidOut_ = false;
    double timeTick_ = 1, frequencyTick_ = 1;

    bool wholeChanged_ = true;
    std::vector<std::pair<GraphPoint, GraphPoint>> changedAreas_;  // in time units and f0

    bool showsStreams_ = false;
    std::optional<std::size_t> currentMean_;  // the stretch being measured; none: a new one begins
    std::uint64_t run_ = 0;
    std::size_t recordsSeen_ = 0;
    std::size_t stepsSeen_ = 0;
    std::size_t settingsSeen_ = 0;
    double highest_ = 0;
    double linesEnd_ = 0;  // where the lines end
};

}  // namespace sonicle2
