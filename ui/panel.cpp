#include "ui/panel.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kelvo {

Panel::Panel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    p.setColor(QPalette::WindowText, p.color(QPalette::ButtonText));
    setPalette(p);
}

void Panel::SetPanelHeight(int height) {
    resize(width(), height);
}

int ToggledPanelHeight(int currentHeight, int expandedHeight) {
    return currentHeight == kFoldedPanelHeight ? expandedHeight : kFoldedPanelHeight;
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The etched border runs through the middle of the caption; the caption sits on a gap.
    const int top = metrics.height() / 2;
    const QRect border(0, top, width(), height() - top);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(dark);
    painter.drawRect(border.adjusted(0, 0, -2, -2));
    painter.setPen(light);
    painter.drawRect(border.adjusted(1, 1, -1, -1));

    const int captionLeft = 8;
    const int captionWidth = metrics.horizontalAdvance(caption_);
    painter.fillRect(captionLeft, 0, captionWidth, metrics.height(),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(captionLeft, 0, captionWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    HideChildrenBelowHeight();
}

void Panel::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildPolished) {
        HideChildrenBelowHeight();
    }
}

void Panel::HideChildrenBelowHeight() {
    // Hidden, not only clipped: a folded box must not keep the keyboard focus unseen.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setVisible(child->y() < height());
    }
}

void Panel::mousePressEvent(QMouseEvent* event) {
    clicks_.Press(event);
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (clicks_.Release(event, rect())) {
        emit clicked();
    }
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

} // namespace kelvo
