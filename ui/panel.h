#pragma once

#include "ui/clicktracker.h"

#include <QWidget>

namespace kelvo {

/// A frame with its caption in the top border, in the button-face colour, whose height is set
/// at run time. Children whose top lies at or below the current height are hidden, so a panel
/// folded to its caption strip shows nothing else. A click on the panel's own area (not on a
/// child) is the panel's click.
class Panel : public QWidget {
    Q_OBJECT

  public:
    Panel(const QString& caption, QWidget* parent);

    /// Keeps place and width, sets the height in pixels.
    void SetPanelHeight(int height);
    QString Caption() const { return caption_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void HideChildrenBelowHeight();

    QString caption_;
    ClickTracker clicks_;
};

/// The panel's rule for its height: the caption strip of 18 pixels becomes expandedHeight, any
/// other height becomes 18.
int ToggledPanelHeight(int currentHeight, int expandedHeight);

/// Height of a folded panel: its caption strip.
inline constexpr int kFoldedPanelHeight = 18;

} // namespace kelvo
