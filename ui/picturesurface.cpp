#include "ui/picturesurface.h"

#include "chart/colour.h"

#include <QMouseEvent>

namespace kelvo {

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
    clicks_.Press(event);
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (clicks_.Release(event, rect())) {
        emit clicked();
    }
}

} // namespace kelvo
