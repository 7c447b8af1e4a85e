#pragma once

class QMouseEvent;
class QRect;

namespace kelvo {

/// Turns a press and a release of the left button over a control into one click, as the
/// toolkit's controls report it; every mouse event it sees is taken, so none reaches the parent.
class ClickTracker {
  public:
    void Press(QMouseEvent* event);
    /// True when this release ends a click: the left button pressed over the control and let go
    /// inside area.
    bool Release(QMouseEvent* event, const QRect& area);

  private:
    bool pressed_ = false;
};

} // namespace kelvo
