#pragma once

#include <QString>
#include <QStringView>

namespace kelvo {

/// The path to use for a chosen path: unchanged when its last characters equal extension (such
/// as ".txt") apart from the case of ASCII letters, else the path followed by extension in lower
/// case; an ending that only differs in case stays as typed, any other ending is extended.
QString EnsureExtension(const QString& path, QStringView extension);

} // namespace kelvo
