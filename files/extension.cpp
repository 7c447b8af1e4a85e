#include "files/extension.h"

namespace kelvo {

namespace {

// Only a to z change: a path's other characters keep their case whatever the locale says.
char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool EndsWithIgnoringAsciiCase(QStringView path, QStringView ending) {
    if (path.size() < ending.size()) {
        return false;
    }
    const QStringView tail = path.right(ending.size());
    for (qsizetype i = 0; i < ending.size(); ++i) {
        if (AsciiUpper(tail[i].unicode()) != AsciiUpper(ending[i].unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

QString EnsureExtension(const QString& path, QStringView extension) {
    if (EndsWithIgnoringAsciiCase(path, extension)) {
        return path;
    }
    QString extended = path;
    extended.reserve(path.size() + extension.size());
    for (const QChar c : extension) {
        extended.append(QChar(AsciiLower(c.unicode())));
    }
    return extended;
}

} // namespace kelvo
