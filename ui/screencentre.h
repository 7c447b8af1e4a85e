#pragma once

class QWidget;

namespace kelvo {

/// Moves a window so that its frame is centred on the primary screen.
void MoveToScreenCentre(QWidget& window);

} // namespace kelvo
