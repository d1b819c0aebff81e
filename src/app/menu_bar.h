// The main window's menu bar. It shows the item that the keyboard has selected (after Alt alone,
// or the arrow keys in the bar) as pressed, so the user sees what Return or Space will choose:
// some styles draw a selected item without a popup open exactly like the others.
#pragma once

#include <QMenuBar>

namespace sonicle2 {

class MenuBar : public QMenuBar {
    Q_OBJECT
  public:
    using QMenuBar::QMenuBar;

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace sonicle2
