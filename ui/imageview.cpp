#include "ui/imageview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kelvo {

ImageView::ImageView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(image_.size());
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    clicks_.Press(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (clicks_.Release(event, rect())) {
        emit clicked();
    }
}

} // namespace kelvo
