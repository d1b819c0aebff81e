/*
 * Turns a left press and release on the label into one clicked() signal.
 */
#include "app/link_label.h"

#include <QMouseEvent>

namespace sonicle2 {

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        // The release arrives here even after a drag off the label; it then ends the press without
        // a click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace sonicle2
