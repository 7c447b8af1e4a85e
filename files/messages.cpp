#include "files/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace kelvo {

QString Tr(const char* text) {
    return QCoreApplication::translate("kelvo", text);
}

QString Tr(const char* text, int n) {
    return QCoreApplication::translate("kelvo", text, nullptr, n);
}

void InstallTranslations() {
    static QTranslator translator;
    if (translator.isEmpty() && translator.load(QStringLiteral(":/i18n/kelvo_en.qm"))) {
        QCoreApplication::installTranslator(&translator);
    }
}

QString DisplayName(const QString& path) {
    return path == QStringLiteral("-") ? Tr("standard input") : QDir::toNativeSeparators(path);
}

QString CannotRead(const QString& path, const QString& reason) {
    return Tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString NotTextReason() {
    return Tr("it holds a NUL byte, so it is not a text file");
}

QString CannotWrite(const QString& path, const QString& reason) {
    return Tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace kelvo
