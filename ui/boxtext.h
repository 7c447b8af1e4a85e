#pragma once

#include <QString>
#include <string>
#include <string_view>

class QLineEdit;
class QPlainTextEdit;

namespace kelvo {

/// The text a box shows for a model text (UTF-8, lines broken by CR LF): each CR LF becomes one
/// line break of the box; a lone CR or LF, which breaks no line, shows as the symbol U+240D or
/// U+240A.
QString ModelTextToBox(std::string_view text);

/// The model text (UTF-8, CR LF) of a box's text, where paragraph and line separators and LF
/// each stand for one line break, and the symbols U+240D and U+240A for a lone CR and LF.
std::string BoxTextToModel(const QString& text);

/// Puts a model text into a multi-line box, replacing its whole text.
void ShowModelText(QPlainTextEdit& box, std::string_view text);

/// The model text of a multi-line box, exactly as the user sees it (no-break spaces kept).
std::string ReadModelText(const QPlainTextEdit& box);

} // namespace kelvo
