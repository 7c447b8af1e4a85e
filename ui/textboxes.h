#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QString>

class QLineEdit;
class QMimeData;
class QWidget;

namespace kelvo {

/// A multi-line box that takes pastes and drops of text only. A source without text (an empty
/// clipboard, one whose owner has gone, an image) is ignored; a text source goes in unchanged.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT

  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

/// A multi-line box: flat border, white background, vertical scroll bar only, long lines
/// wrapped at the box's width, 9-point serif text; Tab moves the focus on instead of typing a
/// tab.
MultiLineBox* MakeMultiLineBox(const QString& name, const QRect& place, QWidget* parent);

/// A one-line box: flat border, white background, text centred.
QLineEdit* MakeOneLineBox(const QString& name, const QRect& place, QWidget* parent);

} // namespace kelvo
