#include "ui/labelbutton.h"

#include <QMouseEvent>

namespace kelvo {

LabelButton::LabelButton(const QString& caption, QWidget* parent) : QLabel(parent) {
    // Captions and paths are shown as they stand, never read as markup.
    setTextFormat(Qt::PlainText);
    setText(caption);
    setAutoFillBackground(true);
    SetColours(Colours::Panel);
    ApplyFrame();
}

void LabelButton::SetBorder(bool single) {
    single_ = single;
    ApplyFrame();
}

void LabelButton::SetAppearance(int appearance) {
    appearance_ = appearance == 0 ? 0 : 1;
    ApplyFrame();
}

void LabelButton::SetColours(Colours colours) {
    QPalette p = palette();
    const QPalette& app = QPalette();
    const bool window = colours == Colours::Window;
    p.setColor(QPalette::Window, app.color(window ? QPalette::Base : QPalette::Button));
    p.setColor(QPalette::WindowText, app.color(window ? QPalette::Text : QPalette::ButtonText));
    setPalette(p);
}

void LabelButton::ApplyFrame() {
    if (!single_) {
        setFrameStyle(QFrame::NoFrame);
    } else if (appearance_ == 0) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    }
}

void LabelButton::mousePressEvent(QMouseEvent* event) {
    clicks_.Press(event);
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event) {
    if (clicks_.Release(event, rect())) {
        emit clicked();
    }
}

void LabelButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click counts as one more click.
    mousePressEvent(event);
}

} // namespace kelvo
