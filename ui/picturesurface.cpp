#include "ui/picturesurface.h"

#include <QMouseEvent>

namespace kelvo {

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFU), static_cast<int>((colour >> 8U) & 0xFFU),
                  static_cast<int>((colour >> 16U) & 0xFFU));
}

PictureSurface::PictureSurface(QWidget* parent) : QFrame(parent), inside_(new QWidget(this)) {
    setAutoFillBackground(true);
    SetColour(0);
    SetBorder(false);
}

void PictureSurface::SetColour(Colour colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
}

void PictureSurface::SetBorder(bool single) {
    setFrameStyle(single ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    inside_->setGeometry(contentsRect());
}

void PictureSurface::SetPlace(const QRect& place) {
    setGeometry(place);
    inside_->setGeometry(contentsRect());
}

void PictureSurface::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    inside_->setGeometry(contentsRect());
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

} // namespace kelvo
