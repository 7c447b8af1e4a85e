#include "ui/canvaswidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace kelvo {

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    ShowCanvas();
}

void CanvasWidget::ShowCanvas() {
    setGeometry(canvas_.Left(), canvas_.Top(), canvas_.Width(), canvas_.Height());
    update();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_.Bitmap(), event->rect());
}

} // namespace kelvo
