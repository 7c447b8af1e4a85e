#include "ui/tutorialwindow.h"

#include "ui/boxtext.h"
#include "ui/labelbutton.h"
#include "ui/screencentre.h"
#include "ui/textboxes.h"
#include "ui/tutorialpages.h"
#include "ui/windowfonts.h"

#include <QPlainTextEdit>

namespace kelvo {

namespace {

LabelButton* MakeTab(const QString& caption, LabelButton::Colours colours, int appearance,
                     const QRect& place, QWidget* parent) {
    auto* tab = new LabelButton(caption, parent);
    tab->setObjectName(caption);
    tab->setAlignment(Qt::AlignCenter);
    tab->SetColours(colours);
    tab->SetBorder(true);
    tab->SetAppearance(appearance);
    tab->setGeometry(place);
    return tab;
}

} // namespace

F_tut::F_tut()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(WindowFont(8.25));
    setFixedSize(404, 209);

    // Created bottom first: the box lies over the tabs, "tutorial" over "thank you !".
    L_exit =
        MakeTab(QStringLiteral("exit"), LabelButton::Colours::Window, 0, {310, 184, 89, 17}, this);
    L_thank = MakeTab(QStringLiteral("thank you !"), LabelButton::Colours::Panel, 1, {5, 8, 89, 17},
                      this);
    L_tutoria =
        MakeTab(QStringLiteral("tutorial"), LabelButton::Colours::Window, 0, {93, 8, 89, 17}, this);
    L_exit->setObjectName(QStringLiteral("L_exit"));
    L_thank->setObjectName(QStringLiteral("L_thank"));
    L_tutoria->setObjectName(QStringLiteral("L_tutoria"));
    T_inf = MakeMultiLineBox(QStringLiteral("T_inf"), {5, 24, 394, 161}, this);
    T_inf->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    connect(L_thank, &LabelButton::clicked, this, &F_tut::ClickThank);
    connect(L_tutoria, &LabelButton::clicked, this, &F_tut::ClickTutorial);
    connect(L_exit, &LabelButton::clicked, this, &QWidget::close);

    setWindowTitle(QStringLiteral(" tutorial"));
    ShowThankYouPage();
}

void F_tut::ShowCentred() {
    MoveToScreenCentre(*this);
    show();
}

void F_tut::ShowThankYouPage() {
    ShowModelText(*T_inf, kThankYouPage);
}

void F_tut::ShowTutorialPage() {
    ShowModelText(*T_inf, kTutorialPage);
}

void F_tut::ClickThank() {
    L_thank->SetAppearance(1);
    L_tutoria->SetAppearance(0);
    ShowThankYouPage();
}

void F_tut::ClickTutorial() {
    L_thank->SetAppearance(0);
    L_tutoria->SetAppearance(1);
    ShowTutorialPage();
}

} // namespace kelvo
