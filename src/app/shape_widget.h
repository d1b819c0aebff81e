// A shape control of kind circle: the circle whose diameter is the shorter side of the box,
// centred in it, filled with the brush colour and outlined with the pen colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace sonicle2 {

class TShape : public QWidget {
    Q_OBJECT
  public:
    TShape(QWidget* parent, int x, int y, int width, int height);
    void setBrushColor(const QColor& color);
    void setPenColor(const QColor& color);
    QColor brushColor() const { return brush_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor brush_ = Qt::white;
    QColor pen_ = Qt::black;
};

}  // namespace sonicle2
