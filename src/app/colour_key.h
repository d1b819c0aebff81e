// A small circle in a colour, outlined in black, beside a slider: which dot of the scene the
// slider moves. The circle's diameter is the shorter side of the box, centred in it.
#pragma once

#include <QColor>
#include <QWidget>

namespace sonicle2 {

class ColourKey : public QWidget {
    Q_OBJECT
  public:
    ColourKey(QWidget* parent, QRect geometry, const QColor& colour);
    QColor colour() const { return colour_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

}  // namespace sonicle2
