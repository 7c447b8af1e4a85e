#pragma once

#include <QRadioButton>

namespace kelvo {

/// An option button without caption whose whole area, its background colour included, takes
/// the click that turns it on.
class OptionButton : public QRadioButton {
    Q_OBJECT

  public:
    explicit OptionButton(QWidget* parent);

  protected:
    bool hitButton(const QPoint& position) const override;
};

} // namespace kelvo
