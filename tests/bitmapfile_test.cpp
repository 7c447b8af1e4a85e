#include "chart/bitmapfile.h"
#include "chart/imagecanvas.h"
#include "tempfiles.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

constexpr Colour kBlue = 0x00EE5555; // red 85, green 85, blue 238
constexpr Colour kRed = 0x000000CC;  // red 204
const CanvasColours kBlackOnWhite{QColor(255, 255, 255), QColor(0, 0, 0)};

std::uint32_t U32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

std::int32_t I32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

std::uint16_t U16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + offset);
}

// The bytes of pixel (x, y) in a 24-bit bottom-up file with rows of rowBytes.
QByteArray PixelBytes(const QByteArray& file, int x, int y, int height, int rowBytes) {
    return file.mid(54 + (height - 1 - y) * rowBytes + 3 * x, 3);
}

void ExpectSamePixels(const QImage& read, const QImage& drawn) {
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            EXPECT_EQ(read.pixel(x, y), drawn.pixel(x, y)) << x << ", " << y;
        }
    }
}

class BitmapFile : public TempFolderTest {
  protected:
    BitmapFile() : canvas(kBlackOnWhite) {}

    ImageCanvas canvas;
};

TEST_F(BitmapFile, WritesTheCanvasAsA24BitBitmapWithPaddedRows) {
    // 7 pixels of 3 bytes are 21 bytes, padded to 24 a row.
    canvas.SetBounds(0, 0, 7, 5);
    canvas.DrawLine(1.5F, 0.0F, 1.5F, 5.0F, kBlue); // column 1, every row
    canvas.DrawLine(0.0F, 0.5F, 7.0F, 0.5F, kRed);  // row 0, every column
    const QString path = PathOf("chart.bmp");
    const FileWrite written = WriteBitmapFile(path, canvas.Bitmap());
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    const QByteArray file = ReadBytes(path);
    ASSERT_EQ(file.size(), 54 + 5 * 24);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(file, 2), 174U); // file size
    EXPECT_EQ(U32(file, 10), 54U); // pixels start after both headers
    EXPECT_EQ(U32(file, 14), 40U); // information header size
    EXPECT_EQ(I32(file, 18), 7);   // width
    EXPECT_EQ(I32(file, 22), 5);   // height, positive: bottom row first
    EXPECT_EQ(U16(file, 26), 1);   // planes
    EXPECT_EQ(U16(file, 28), 24);  // bits a pixel
    EXPECT_EQ(U32(file, 30), 0U);  // no compression
    EXPECT_EQ(U32(file, 34), 120U);
    EXPECT_EQ(U32(file, 46), 0U); // no colour table

    // Blue, green, red; the top row is the last in the file.
    EXPECT_EQ(PixelBytes(file, 1, 4, 5, 24), QByteArray("\xEE\x55\x55", 3));
    EXPECT_EQ(PixelBytes(file, 0, 4, 5, 24), QByteArray("\xFF\xFF\xFF", 3));
    EXPECT_EQ(PixelBytes(file, 3, 0, 5, 24), QByteArray("\x00\x00\xCC", 3));
    EXPECT_EQ(file.mid(54 + 21, 3), QByteArray(3, '\0')); // padding

    ExpectSamePixels(QImage(path), canvas.Bitmap());
}

TEST_F(BitmapFile, WritesTheStartUpCanvasOfOnePixel) {
    const QString path = PathOf("blank.bmp");
    ASSERT_TRUE(WriteBitmapFile(path, canvas.Bitmap()).ok);
    const QByteArray file = ReadBytes(path);
    ASSERT_EQ(file.size(), 58);
    EXPECT_EQ(file.mid(54), QByteArray("\xFF\xFF\xFF\x00", 4));
    ExpectSamePixels(QImage(path), canvas.Bitmap());
}

TEST_F(BitmapFile, WritesRowsOfFourPixelsWithoutPadding) {
    canvas.SetBounds(0, 0, 4, 2);
    canvas.DrawLine(0.0F, 1.5F, 4.0F, 1.5F, kBlue);
    const QString path = PathOf("four.bmp");
    ASSERT_TRUE(WriteBitmapFile(path, canvas.Bitmap()).ok);
    const QByteArray file = ReadBytes(path);
    ASSERT_EQ(file.size(), 54 + 2 * 12);
    EXPECT_EQ(U32(file, 34), 24U);
    EXPECT_EQ(file.mid(54, 3), QByteArray("\xEE\x55\x55", 3)); // bottom row first
    ExpectSamePixels(QImage(path), canvas.Bitmap());
}

TEST_F(BitmapFile, WritesALargeCanvasWhole) {
    // More than a chunk of rows, with parts that a viewport would have scrolled away.
    canvas.SetBounds(-300, -50, 1001, 120);
    canvas.DrawLine(1000.5F, 0.0F, 1000.5F, 120.0F, kBlue);
    canvas.DrawLine(0.0F, 119.5F, 1001.0F, 119.5F, kRed);
    const QString path = PathOf("large.bmp");
    ASSERT_TRUE(WriteBitmapFile(path, canvas.Bitmap()).ok);
    EXPECT_EQ(ReadBytes(path).size(), 54 + 120 * 3004);
    ExpectSamePixels(QImage(path), canvas.Bitmap());
}

TEST_F(BitmapFile, WritesImagesOfOtherFormatsByTheirColours) {
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    const QString path = PathOf("rgb888.bmp");
    ASSERT_TRUE(WriteBitmapFile(path, image).ok);
    const QByteArray file = ReadBytes(path);
    EXPECT_EQ(PixelBytes(file, 2, 1, 2, 12), QByteArray("\x32\x64\xC8", 3));
    EXPECT_EQ(PixelBytes(file, 0, 0, 2, 12), QByteArray("\x1E\x14\x0A", 3));
    ExpectSamePixels(QImage(path), image.convertToFormat(QImage::Format_RGB32));
}

TEST_F(BitmapFile, ReplacesTheWholeOldFile) {
    const QString path = FileWith("chart.bmp", QByteArray(5000, 'x'));
    ASSERT_TRUE(WriteBitmapFile(path, canvas.Bitmap()).ok);
    EXPECT_EQ(ReadBytes(path).size(), 58);
    EXPECT_EQ(Entries(), QStringList{"chart.bmp"});
}

TEST_F(BitmapFile, RefusesANullImage) {
    const QString path = PathOf("null.bmp");
    const FileWrite written = WriteBitmapFile(path, QImage());
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error,
              "Cannot write " + QDir::toNativeSeparators(path) + ": the image is empty");
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(BitmapFile, ReportsFilesThatCannotBeWrittenAndLeavesTheDiskAsItWas) {
    const QString regular = FileWith("file.txt", "old");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.bmp"));
    for (const QString& path : {PathOf("folder.bmp"), regular + "/x.bmp"}) {
        SCOPED_TRACE(path.toStdString());
        const FileWrite written = WriteBitmapFile(path, canvas.Bitmap());
        EXPECT_FALSE(written.ok);
        const QString start = "Cannot write " + QDir::toNativeSeparators(path) + ": ";
        EXPECT_TRUE(written.error.startsWith(start)) << written.error.toStdString();
        EXPECT_GT(written.error.size(), start.size());
    }
    EXPECT_EQ(Entries(), (QStringList{"file.txt", "folder.bmp"}));
    EXPECT_EQ(ReadBytes(regular), QByteArray("old"));
}

#if defined(__linux__)
TEST_F(BitmapFile, FailedWriteOnAFullDiskKeepsTheOldFile) {
    canvas.SetBounds(0, 0, 200, 100);
    const QString path = FileWith("chart.bmp", "old chart");
    FileWrite written;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Active());
        written = WriteBitmapFile(path, canvas.Bitmap());
    }
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.error.startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "))
        << written.error.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("old chart"));
    EXPECT_EQ(Entries(), QStringList{"chart.bmp"});
}
#endif

} // namespace
} // namespace kelvo
