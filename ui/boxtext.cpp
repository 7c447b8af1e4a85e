#include "ui/boxtext.h"

#include "model/asciitext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kelvo {

namespace {

// A CR or LF on its own is no line break to the line walker, so a box shows it as its symbol;
// turning it into a line break would show lines that the parsers do not see.
constexpr char16_t kLoneCarriageReturn = u'\u240D';
constexpr char16_t kLoneLineFeed = u'\u240A';

} // namespace

QString ModelTextToBox(std::string_view text) {
    QString box = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    box.replace(QStringLiteral("\r\n"), QStringLiteral("\x2029"));
    box.replace(QLatin1Char('\r'), QChar(kLoneCarriageReturn));
    box.replace(QLatin1Char('\n'), QChar(kLoneLineFeed));
    box.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return box;
}

std::string BoxTextToModel(const QString& text) {
    QString model = text;
    model.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    model.replace(QChar::LineSeparator, QLatin1Char('\n'));
    model.replace(QLatin1Char('\n'), QString::fromLatin1(kLineBreak.data(), 2));
    model.replace(QChar(kLoneCarriageReturn), QLatin1Char('\r'));
    model.replace(QChar(kLoneLineFeed), QLatin1Char('\n'));
    return model.toStdString();
}

void ShowModelText(QPlainTextEdit& box, std::string_view text) {
    box.setPlainText(ModelTextToBox(text));
}

std::string ReadModelText(const QPlainTextEdit& box) {
    // The raw text keeps what toPlainText() would rewrite (a no-break space becomes a blank).
    return BoxTextToModel(box.document()->toRawText());
}

} // namespace kelvo
