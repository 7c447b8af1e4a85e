#include "chart/settledsegments.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace kelvo {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

TEST(TextColourAbsorbs, OpaqueColoursOfFullOrEmptyChannelsOnly) {
    const struct {
        QColor colour;
        bool absorbs;
    } cases[] = {
        {QColor(0, 0, 0), true},           {QColor(255, 255, 255), true},
        {QColor(255, 0, 0), true},         {QColor(0, 255, 255), true},
        {QColor(1, 0, 0), false},          {QColor(128, 128, 128), false},
        {QColor(0, 0, 254), false},        {QColor(0, 0, 0, 200), false},
        {QColor(255, 255, 255, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour.name(QColor::HexArgb).toStdString());
        EXPECT_EQ(TextColourAbsorbs(c.colour), c.absorbs);
    }
}

// A 70 × 4 bitmap: segments of 32, 32 and 6 pixels in each row.
class SettledSegmentsTest : public testing::Test {
  protected:
    SettledSegmentsTest() : image(70, 4, QImage::Format_RGB32) {
        image.fill(kWhite);
        segments.Reset(70, 4);
    }

    void Paint(int x, int y, int width, QRgb colour) {
        for (int i = x; i < x + width; ++i) {
            image.setPixel(i, y, colour);
        }
    }

    QImage image;
    SettledSegments segments;
};

TEST_F(SettledSegmentsTest, SettlesSegmentsWhosePixelsAllHaveTheColour) {
    Paint(0, 0, 70, kBlack); // a whole row
    Paint(0, 1, 70, kBlack); // all but one pixel of the middle segment
    image.setPixel(40, 1, 0xFF010000);
    Paint(64, 2, 6, kBlack); // the short last segment alone
    Paint(0, 3, 31, kBlack); // one pixel short of the first segment
    segments.Settle(image, QRect(0, 0, 70, 4), kBlack);

    const bool expected[4][3] = {
        {true, true, true}, {true, false, true}, {false, false, true}, {false, false, false}};
    for (int y = 0; y < 4; ++y) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "row " << y << ", segment " << s);
            EXPECT_EQ(segments.IsSettled(s * 32, y), expected[y][s]);
            EXPECT_EQ(segments.IsSettled(std::min(s * 32 + 31, 69), y), expected[y][s]);
        }
    }
}

TEST_F(SettledSegmentsTest, LooksOnlyWhereItIsToldAndUnsettlesWhatIsDrawnOver) {
    image.fill(kBlack);
    segments.Settle(image, QRect(33, 1, 1, 2), kBlack); // the middle segment of rows 1 and 2
    EXPECT_FALSE(segments.IsSettled(0, 1));
    EXPECT_TRUE(segments.IsSettled(32, 1));
    EXPECT_TRUE(segments.IsSettled(63, 2));
    EXPECT_FALSE(segments.IsSettled(64, 2));
    EXPECT_FALSE(segments.IsSettled(40, 0));

    segments.Settle(image, QRect(0, 0, 70, 4), kBlack);
    segments.Unsettle(QRect(31, 2, 2, 1)); // a line across two segments of row 2
    EXPECT_FALSE(segments.IsSettled(0, 2));
    EXPECT_FALSE(segments.IsSettled(63, 2));
    EXPECT_TRUE(segments.IsSettled(64, 2));
    EXPECT_TRUE(segments.IsSettled(0, 1));
    EXPECT_TRUE(segments.IsSettled(40, 3));

    segments.Reset(70, 4);
    EXPECT_FALSE(segments.IsSettled(0, 0));
}

// Every pixel of box in a segment that is not settled lies in exactly one area; no area overlaps
// another or leaves the box.
void ExpectAreasHoldWhatIsLeft(const SettledSegments& segments, const QRect& box, int width,
                               int height) {
    const std::vector<QRect> areas = segments.UnsettledAreas(box);
    const QRect inside = box & QRect(0, 0, width, height);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_TRUE(inside.contains(areas[i])) << "area " << i;
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            EXPECT_FALSE(areas[i].intersects(areas[j])) << "areas " << i << " and " << j;
        }
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (segments.IsSettled(x, y)) {
                continue;
            }
            int holding = 0;
            for (const QRect& area : areas) {
                holding += area.contains(x, y) ? 1 : 0;
            }
            ASSERT_EQ(holding, 1) << x << ", " << y;
        }
    }
}

TEST(SettledSegments, AreasHoldEveryPixelLeftToDraw) {
    constexpr int kWidth = 1000;
    constexpr int kHeight = 120;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(7);
    // Settled blocks of varied sizes, scattered: rows of holes, bands and lone segments.
    image.fill(kWhite);
    for (int block = 0; block < 60; ++block) {
        const int x = static_cast<int>(random() % kWidth);
        const int y = static_cast<int>(random() % kHeight);
        const int w = 1 + static_cast<int>(random() % 300);
        const int h = 1 + static_cast<int>(random() % 40);
        for (int j = y; j < std::min(y + h, kHeight); ++j) {
            for (int i = x; i < std::min(x + w, kWidth); ++i) {
                image.setPixel(i, j, kBlack);
            }
        }
    }
    SettledSegments segments;
    segments.Reset(kWidth, kHeight);
    segments.Settle(image, image.rect(), kBlack);

    for (const QRect& box : {QRect(0, 0, kWidth, kHeight), QRect(17, 5, 611, 90),
                             QRect(-50, -50, 200, 100), QRect(900, 100, 500, 500)}) {
        SCOPED_TRACE(testing::Message()
                     << box.x() << ", " << box.y() << " " << box.width() << "x" << box.height());
        ExpectAreasHoldWhatIsLeft(segments, box, kWidth, kHeight);
    }
}

TEST(SettledSegments, NothingLeftGivesNoArea) {
    QImage image(100, 10, QImage::Format_RGB32);
    image.fill(kBlack);
    SettledSegments segments;
    segments.Reset(100, 10);
    EXPECT_EQ(segments.UnsettledAreas(QRect(5, 2, 50, 5)), std::vector<QRect>{QRect(5, 2, 50, 5)});
    segments.Settle(image, image.rect(), kBlack);
    EXPECT_TRUE(segments.UnsettledAreas(QRect(0, 0, 100, 10)).empty());
    EXPECT_TRUE(segments.UnsettledAreas(QRect(200, 0, 10, 10)).empty());
}

} // namespace
} // namespace kelvo
