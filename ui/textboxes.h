#pragma once

#include <QRect>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kelvo {

/// A multi-line box: flat border, white background, vertical scroll bar only, long lines
/// wrapped at the box's width, 9-point serif text.
QPlainTextEdit* MakeMultiLineBox(const QString& name, const QRect& place, QWidget* parent);

/// A one-line box: flat border, white background, text centred.
QLineEdit* MakeOneLineBox(const QString& name, const QRect& place, QWidget* parent);

} // namespace kelvo
