#include "chart/colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace kelvo {

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFU), static_cast<int>((colour >> 8) & 0xFFU),
                  static_cast<int>((colour >> 16) & 0xFFU));
}

CanvasColours ApplicationCanvasColours() {
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}

} // namespace kelvo
