#pragma once

#include "ui/clicktracker.h"

#include <QLabel>

namespace kelvo {

/// A text label that takes every click landing on it: the clickable captions of the windows, and
/// the static ones too, so that a click on a label never reaches the panel below it. It has no
/// border or a single-line one, drawn flat (appearance 0) or as a sunken edge (appearance 1).
class LabelButton : public QLabel {
    Q_OBJECT

  public:
    /// Looks a label can take: static text in the colours of its panel, or a button in the
    /// window colours (white background, window text).
    enum class Colours { Panel, Window };

    LabelButton(const QString& caption, QWidget* parent);

    /// Draws a one-pixel border round the label, or none.
    void SetBorder(bool single);
    /// 0 draws the border as a plain line, 1 as a sunken three-dimensional edge.
    void SetAppearance(int appearance);
    int Appearance() const { return appearance_; }
    /// Background and text colours from the palette; the look does not change them.
    void SetColours(Colours colours);

  signals:
    /// A press and release of the left button over the label.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void ApplyFrame();

    bool single_ = false;
    int appearance_ = 0;
    ClickTracker clicks_;
};

} // namespace kelvo
