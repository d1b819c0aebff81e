// The frequency graph's picture: lines and marks over time (time units across, f0 up) on a
// numbered grid, with the two axis titles and a legend below, painted by hand.
// What stays put while the ranges stay put (the background, grid, numbers, titles and legend) is
// drawn once into a bitmap; a change to a series repaints only the rectangle it touches, from
// that bitmap and the series clipped to the rectangle. A running graph thus costs a few small
// repaints a second instead of the whole picture each time a line grows.
#pragma once

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace sonicle2 {

class FrequencyPlot;

// One line or one set of round marks, its points in time order. Every change asks the plot to
// repaint what the change touches.
class PlotSeries {
  public:
    enum class Style { Line, Marks };

    PlotSeries(FrequencyPlot* plot, Style style, QPen pen, QBrush fill, QString name);

    const QList<QPointF>& points() const { return points_; }
    int count() const { return int(points_.size()); }
    const QPointF& at(int index) const { return points_[index]; }

    void append(double time, double value);
    void append(const QList<QPointF>& points);
    void replace(int index, double time, double value);
    void removePoints(int index, int count);
    void clear();

    Style style() const { return style_; }
    const QPen& pen() const { return pen_; }
    const QBrush& fill() const { return fill_; }
    // Empty for a series the legend leaves out.
    const QString& name() const { return name_; }

  private:
    // Repaints the points from first to last, for a line the segments that join them to their
    // neighbours, and where a replaced point stood before.
    void changed(int first, int last, std::optional<QPointF> before = std::nullopt);

    FrequencyPlot* plot_;
    Style style_;
    QPen pen_;
    QBrush fill_;
    QString name_;
    QList<QPointF> points_;
};

class FrequencyPlot : public QWidget {
    Q_OBJECT
  public:
    explicit FrequencyPlot(QWidget* parent);
    ~FrequencyPlot() override;

    // Series are drawn in the order they were added, the first at the bottom.
    PlotSeries* addSeries(PlotSeries::Style style, QPen pen, QBrush fill, QString name);
    void removeSeries(PlotSeries* series);

    // The time axis from `from` to `to`, the frequency axis from 0 to `top`, each numbered at
    // the multiples of its tick interval. A change of range redraws the whole picture.
    void showTimes(double from, double to, double tickInterval);
    void showFrequencies(double top, double tickInterval);

    inline static constexpr double kMarkSize = 7;
    inline static const QColor kBackground{255, 255, 255};
    inline static const QColor kGridColour{215, 215, 215};
    inline static const QColor kTextColour{40, 40, 40};

    struct Text {
        QString text;
        QRect rect;  // where it stands in the widget; a turned text's turned box
    };
    struct LegendEntry {
        const PlotSeries* series;
        QRect sample;  // the line or mark that stands for the series
        Text name;
    };
    // Everything the bitmap of the still parts shows, for the present size and ranges.
    struct Frame {
        QRect plotArea;
        std::vector<Text> timeNumbers;
        std::vector<Text> frequencyNumbers;
        std::vector<QLineF> gridLines;
        Text timeTitle;
        Text frequencyTitle;  // written upwards
        std::vector<LegendEntry> legend;
    };
    const Frame& frame() const { return frame_; }

    // Where a point of a series stands in the widget.
    QPointF pixelOf(QPointF point) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class PlotSeries;
    void repaintArea(const QRectF& area);  // in time units and f0
    void repaintAll();
    void layOut();
    void drawFrame();
    void drawSeries(QPainter& painter, const PlotSeries& series, const QRect& area) const;

    std::vector<std::unique_ptr<PlotSeries>> series_;
    double timeFrom_ = 0, timeTo_ = 1, timeTick_ = 1;
    double frequencyTop_ = 1, frequencyTick_ = 1;
    Frame frame_;
    QImage frameBitmap_;  // null until drawn for the present frame
};

}  // namespace sonicle2
