#include "ui/boxtext.h"

#include "model/asciitext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kelvo {

QString ModelTextToBox(std::string_view text) {
    QString box = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    box.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return box;
}

std::string BoxTextToModel(const QString& text) {
    QString model = text;
    model.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    model.replace(QChar::LineSeparator, QLatin1Char('\n'));
    model.replace(QLatin1Char('\n'), QString::fromLatin1(kLineBreak.data(), 2));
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
