#pragma once

#include "ui/clicktracker.h"

#include <QImage>
#include <QWidget>

namespace kelvo {

/// A stored picture shown at its natural size; reports clicks.
class ImageView : public QWidget {
    Q_OBJECT

  public:
    ImageView(const QImage& image, QWidget* parent);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    ClickTracker clicks_;
};

} // namespace kelvo
