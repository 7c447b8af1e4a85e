#include "files/messages.h"

#include <QCoreApplication>
#include <QDir>

namespace kelvo {

QString Tr(const char* text) {
    return QCoreApplication::translate("kelvo", text);
}

QString DisplayName(const QString& path) {
    return path == QStringLiteral("-") ? Tr("standard input") : QDir::toNativeSeparators(path);
}

QString CannotRead(const QString& path, const QString& reason) {
    return Tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString CannotWrite(const QString& path, const QString& reason) {
    return Tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace kelvo
