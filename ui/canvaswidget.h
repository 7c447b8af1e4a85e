#pragma once

#include "chart/canvas.h"

#include <QWidget>

namespace kelvo {

/// Shows the canvas's bitmap; the drawing itself happens on the canvas, once per drawing.
class CanvasWidget : public QWidget {
    Q_OBJECT

  public:
    CanvasWidget(Canvas& canvas, QWidget* parent);

    /// Takes the canvas's place and size inside the viewport and shows its current bitmap.
    void ShowCanvas();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Canvas& canvas_;
};

} // namespace kelvo
