#include "chart/viewport.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kelvo {
namespace {

struct LayoutCase {
    int clientWidth;
    int clientHeight;
    PixelRect viewport;
    PixelRect horizontalBar;
    PixelRect verticalBar;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
    return out << "client " << c.clientWidth << " x " << c.clientHeight;
}

void ExpectRect(const PixelRect& actual, const PixelRect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

class LayoutViewportTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutViewportTest, ViewportWithBarsBelowAndRight) {
    const LayoutCase& c = GetParam();
    const ViewportLayout layout = LayoutViewport(c.clientWidth, c.clientHeight);
    ExpectRect(layout.viewport, c.viewport, "viewport");
    ExpectRect(layout.horizontalBar, c.horizontalBar, "horizontal bar");
    ExpectRect(layout.verticalBar, c.verticalBar, "vertical bar");
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, LayoutViewportTest,
    testing::Values(
        // From (5, 23) to (cw − 22, ch − 22); the bars end 5 px from the window's edges.
        LayoutCase{800, 600, {5, 23, 773, 555}, {5, 578, 773, 17}, {778, 23, 17, 555}},
        LayoutCase{1024, 768, {5, 23, 997, 723}, {5, 746, 997, 17}, {1002, 23, 17, 723}},
        // Exactly the margins: an empty viewport.
        LayoutCase{27, 45, {5, 23, 0, 0}, {5, 23, 0, 17}, {5, 23, 17, 0}},
        // Smaller than the margins: the size is made positive.
        LayoutCase{20, 100, {5, 23, 7, 55}, {5, 78, 7, 17}, {12, 23, 17, 55}},
        LayoutCase{0, 0, {5, 23, 27, 45}, {5, 68, 27, 17}, {32, 23, 17, 45}},
        LayoutCase{100, 40, {5, 23, 73, 5}, {5, 28, 73, 17}, {78, 23, 17, 5}}));

} // namespace
} // namespace kelvo
