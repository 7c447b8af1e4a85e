#include "chart/bitmapfile.h"

#include "files/messages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelvo {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;

// Appends value in little-endian order, as every number in a BMP header is.
template <typename T> void AppendLittleEndian(QByteArray& bytes, T value) {
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, static_cast<qsizetype>(sizeof(T)));
}

QByteArray Headers(int width, int height, std::uint32_t pixelBytes, const QImage& image) {
    QByteArray header;
    header.reserve(kPixelOffset);
    header.append("BM");
    AppendLittleEndian<std::uint32_t>(header, kPixelOffset + pixelBytes); // file size
    AppendLittleEndian<std::uint32_t>(header, 0);                         // reserved
    AppendLittleEndian<std::uint32_t>(header, kPixelOffset);
    AppendLittleEndian<std::uint32_t>(header, kInfoHeaderBytes);
    AppendLittleEndian<std::int32_t>(header, width);
    AppendLittleEndian<std::int32_t>(header, height); // positive: the bottom row comes first
    AppendLittleEndian<std::uint16_t>(header, 1);     // planes
    AppendLittleEndian<std::uint16_t>(header, 24);    // bits a pixel
    AppendLittleEndian<std::uint32_t>(header, 0);     // no compression
    AppendLittleEndian<std::uint32_t>(header, pixelBytes);
    AppendLittleEndian<std::int32_t>(header, std::max(image.dotsPerMeterX(), 0));
    AppendLittleEndian<std::int32_t>(header, std::max(image.dotsPerMeterY(), 0));
    AppendLittleEndian<std::uint32_t>(header, 0); // colours used: none, no table
    AppendLittleEndian<std::uint32_t>(header, 0); // important colours: all
    return header;
}

// The pixel rows from the bottom up, gathered into chunks so that a large image costs neither a
// copy of its own nor one write a row.
void WriteRows(SafeFileWriter& writer, const QImage& rgb, qint64 rowBytes) {
    const int width = rgb.width();
    const qint64 padding = rowBytes - 3 * static_cast<qint64>(width);
    // Whole rows a chunk, at least one.
    const qint64 rowsPerChunk = std::max<qint64>(kFileChunkBytes / rowBytes, 1);
    QByteArray chunk(static_cast<qsizetype>(rowsPerChunk * rowBytes), '\0');
    qint64 filled = 0;
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        char* out = chunk.data() + filled;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<char>(qBlue(line[x]));
            *out++ = static_cast<char>(qGreen(line[x]));
            *out++ = static_cast<char>(qRed(line[x]));
        }
        std::fill_n(out, padding, '\0');
        filled += rowBytes;
        if (filled == rowsPerChunk * rowBytes) {
            if (!writer.Write(chunk)) {
                return;
            }
            filled = 0;
        }
    }
    if (filled > 0) {
        writer.Write(QByteArrayView(chunk.constData(), static_cast<qsizetype>(filled)));
    }
}

} // namespace

FileWrite WriteBitmapFile(const QString& path, const QImage& image) {
    if (image.isNull()) {
        return {false, CannotWrite(path, Tr("the image is empty")), 0};
    }
    const int width = image.width();
    const int height = image.height();
    const qint64 rowBytes = (3 * static_cast<qint64>(width) + 3) / 4 * 4;
    const qint64 pixelBytes = rowBytes * height;
    if (pixelBytes > std::numeric_limits<std::uint32_t>::max() - kPixelOffset) {
        return {false, CannotWrite(path, Tr("the image is too large for a BMP file")), 0};
    }
    // Scan lines are read as 32-bit pixels; the canvas's bitmap already is one, without a copy.
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);

    SafeFileWriter writer(path);
    if (writer.Write(Headers(width, height, static_cast<std::uint32_t>(pixelBytes), rgb))) {
        WriteRows(writer, rgb, rowBytes);
    }
    return writer.Finish();
}

} // namespace kelvo
