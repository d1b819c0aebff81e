// The frequency graph's picture on the desktop: paints the display list that present decides
// (present/frequency_graph.h) with a QPainter, and repaints only what the list says changed.
// What stays put while the layout stays put (the background, grid, numbers, titles and legend)
// is drawn once into a bitmap; a change to a series repaints only the rectangles it touches, from
// that bitmap and the series that reach into them.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "present/frequency_graph.h"

namespace sonicle2 {

class FrequencyPlot : public QWidget {
    Q_OBJECT
  public:
    explicit FrequencyPlot(QWidget* parent);

    // Brings the graph up to date with the run and repaints what changed.
    void follow(const RunMeasurements& measurements);
    FrequencyGraphDisplay& display() { return display_; }
    const GraphDisplayList& displayList() { return display_.list(); }

    static QColor colourOf(GraphColour colour) {
        return QColor(colour.red, colour.green, colour.blue);
    }
    static QRect rectOf(const GraphRect& r) { return QRect(r.left, r.top, r.width, r.height); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    GraphTextMeasure textMeasure() const;
    void repaintChanged();
    void drawFrame();

    FrequencyGraphDisplay display_;
    QImage frameBitmap_;  // null until drawn for the present layout
};

}  // namespace sonicle2
