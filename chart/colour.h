#pragma once

// The chart's colours as Qt paints them.
#include "model/workspace.h"

#include <QColor>

namespace kelvo {

/// The colours a canvas paints with.
struct CanvasColours {
    QColor background; ///< the window background, where nothing is drawn
    QColor foreground; ///< the window text, for text
};

/// The QColor of a 0x00BBGGRR colour.
QColor ToQColor(Colour colour);

/// The background and text colours of the application's palette (needs a QGuiApplication).
CanvasColours ApplicationCanvasColours();

} // namespace kelvo
