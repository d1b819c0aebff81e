// A label that reports a left click (press and release on the label) and otherwise behaves as a
// plain label: arrow pointer, text in the window-text colour.
#pragma once

#include <QLabel>

namespace sonicle2 {

class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace sonicle2
