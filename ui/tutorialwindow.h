#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kelvo {

class LabelButton;

/// The tutorial window: a fixed tool window with a thank-you page, shown on opening, and a page
/// of short instructions, switched by two tabs; "exit" closes it. It is deleted when it closes,
/// so every opening starts again from the thank-you page.
class F_tut : public QWidget {
    Q_OBJECT

  public:
    F_tut();

    /// Places the window at the centre of the screen and shows it.
    void ShowCentred();

  private:
    void ShowThankYouPage();
    void ShowTutorialPage();
    void ClickThank();
    void ClickTutorial();

    LabelButton* L_thank;
    LabelButton* L_tutoria;
    LabelButton* L_exit;
    QPlainTextEdit* T_inf;
};

} // namespace kelvo
