// The window icon is stored twice, as the 32 by 32 picture and as a drawing for the icon theme's
// scalable size; both come from one painting, so the drawing shown at 32 by 32 pixels must give
// the picture's pixels exactly.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

const QString kResources = QStringLiteral(KELVO_RESOURCES_DIR);

TEST(IconFiles, DrawingShowsThePicturesPixels) {
    const QImage picture(kResources + QStringLiteral("/kelvo.png"));
    ASSERT_EQ(picture.size(), QSize(32, 32));

    QSvgRenderer drawing(kResources + QStringLiteral("/kelvo.svg"));
    ASSERT_TRUE(drawing.isValid());
    EXPECT_EQ(drawing.viewBox(), QRect(0, 0, 32, 32));

    // Grey shows any pixel the drawing leaves unpainted.
    QImage shown(32, 32, QImage::Format_RGB32);
    shown.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter painter(&shown);
        drawing.render(&painter, QRectF(0, 0, 32, 32));
    }
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): drawing " << std::hex
                              << shown.pixel(x, y) << ", picture " << expected.pixel(x, y);
                if (++differing == 10) {
                    return;
                }
            }
        }
    }
}

} // namespace
