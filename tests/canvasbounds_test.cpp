#include "chart/canvasbounds.h"
#include "chart/imagecanvas.h"

#include <QColor>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace kelvo {
namespace {

struct BoundCase {
    std::int64_t width;
    std::int64_t height;
    int expectedWidth;
    int expectedHeight;
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) {
    return out << c.width << " x " << c.height;
}

class ClampCanvasSizeTest : public testing::TestWithParam<BoundCase> {};

TEST_P(ClampCanvasSizeTest, HoldsEachSideThenTheArea) {
    const BoundCase& c = GetParam();
    const CanvasSize size = ClampCanvasSize(c.width, c.height);
    EXPECT_EQ(size.width, c.expectedWidth);
    EXPECT_EQ(size.height, c.expectedHeight);
}

constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(Sizes, ClampCanvasSizeTest,
                         testing::Values(
                             // Ordinary sizes pass unchanged.
                             BoundCase{105, 45, 105, 45}, BoundCase{1, 1, 1, 1},
                             BoundCase{32767, 1, 32767, 1}, BoundCase{1, 32767, 1, 32767},
                             // One side too long: only that side is cut.
                             BoundCase{40000, 10, 32767, 10}, BoundCase{10, 40000, 10, 32767},
                             // Both sides at the limit: the area is over 32,000,000, so the height
                             // goes down to 32,000,000 / 32767 = 976.
                             BoundCase{32767, 32767, 32767, 976},
                             // The sides are cut before the area is checked: with the width cut to
                             // 32767 first the height is 976, not 32,000,000 / 40000 = 800.
                             BoundCase{40000, 40000, 32767, 976},
                             BoundCase{kHuge, kHuge, 32767, 976},
                             // Exactly 32,000,000 pixels fit; one row more does not.
                             BoundCase{4000, 8000, 4000, 8000}, BoundCase{4000, 8001, 4000, 8000},
                             BoundCase{6000, 6000, 6000, 5333},
                             // Nothing below zero.
                             BoundCase{0, 0, 0, 0}, BoundCase{-5, -7, 0, 0},
                             BoundCase{0, 40000, 0, 32767}, BoundCase{-kHuge, 12, 0, 12}));

TEST(ClampCanvasSize, ImageCanvasNeverExceedsTheBound) {
    ImageCanvas canvas({Qt::white, Qt::black});
    canvas.SetBounds(0, 0, 100000, 100000);
    EXPECT_EQ(canvas.Width(), 32767);
    EXPECT_EQ(canvas.Height(), 976);
    EXPECT_EQ(canvas.Bitmap().width(), 32767);
    EXPECT_EQ(canvas.Bitmap().height(), 976);

    canvas.SetBounds(0, 0, 5, 3);
    EXPECT_EQ(canvas.Bitmap().width(), 5);
    EXPECT_EQ(canvas.Bitmap().height(), 3);
}

} // namespace
} // namespace kelvo
