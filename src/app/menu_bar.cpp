#include "app/menu_bar.h"

#include <QStyleOptionMenuItem>

namespace sonicle2 {

// The bar holds the focus only while the keyboard drives it; a selection by the mouse pointer
// keeps the style's own look.
void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenuBar::initStyleOption(option, action);
    if ((option->state & QStyle::State_Selected) && hasFocus())
        option->state |= QStyle::State_Sunken;
}

}  // namespace sonicle2
