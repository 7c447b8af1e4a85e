#include "ui/clicktracker.h"

#include <QMouseEvent>

namespace kelvo {

void ClickTracker::Press(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

bool ClickTracker::Release(QMouseEvent* event, const QRect& area) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && area.contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    return click;
}

} // namespace kelvo
