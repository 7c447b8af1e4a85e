#pragma once

// The chart image file: a Windows bitmap (BMP) of the whole image, 24 bits a pixel without
// compression or colour table, rows from the bottom up, each padded to a multiple of four bytes.
#include "files/fileio.h"

#include <QImage>
#include <QString>

namespace kelvo {

/// Writes image as a BMP file at path, replacing an existing file only once the whole new file is
/// written; a null image, or one too large for the format's 32-bit sizes, is refused.
FileWrite WriteBitmapFile(const QString& path, const QImage& image);

} // namespace kelvo
