#pragma once

#include "model/workspace.h"
#include "ui/clicktracker.h"

#include <QFrame>

namespace kelvo {

/// A surface of one colour, with no border or a single-line one, that reports clicks. Its
/// children go into Inside(), the area within the border, which clips them; they may lie at
/// negative places there.
class PictureSurface : public QFrame {
    Q_OBJECT

  public:
    explicit PictureSurface(QWidget* parent);

    /// The background, 0x00BBGGRR.
    void SetColour(Colour colour);
    Colour BackColour() const { return colour_; }
    void SetBorder(bool single);
    /// Moves and sizes the surface and its inside at once, also while it is hidden.
    void SetPlace(const QRect& place);
    /// The parent for children: the area inside the border.
    QWidget* Inside() const { return inside_; }

  signals:
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* inside_;
    Colour colour_ = 0;
    ClickTracker clicks_;
};

} // namespace kelvo
