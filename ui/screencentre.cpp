#include "ui/screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvo {

void MoveToScreenCentre(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
}

} // namespace kelvo
