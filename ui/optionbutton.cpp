#include "ui/optionbutton.h"

namespace kelvo {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setAttribute(Qt::WA_NoMousePropagation);
}

bool OptionButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

} // namespace kelvo
