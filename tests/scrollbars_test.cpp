#include "chart/scrollbars.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

struct StepCase {
    int canvas;
    int inner;
    int maximum;
    int smallChange;
    int largeChange;
};

TEST(FitScrollBar, StepsFollowTheMaximum) {
    const StepCase cases[] = {
        {401, 400, 1, 1, 1},            // one pixel wider than the inside
        {404, 400, 4, 4, 4},            // below 5: both steps are the maximum
        {405, 400, 5, 5, 1},            //
        {419, 400, 19, 19, 4},          // 3.8 rounds to 4
        {420, 400, 20, 1, 4},           //
        {430, 400, 30, 2, 6},           // 1.5 rounds to even 2
        {450, 400, 50, 2, 10},          // 2.5 rounds to even 2
        {470, 400, 70, 4, 14},          // 3.5 rounds to even 4
        {490, 400, 90, 4, 18},          // 4.5 rounds to even 4
        {413, 400, 13, 13, 3},          // 2.6 rounds to 3
        {1000, 400, 600, 30, 120},      //
        {100000, 0, 32767, 1638, 6553}, // the maximum is held to 16 bits
        {40000, 100, 32767, 1638, 6553},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "canvas " << c.canvas << " inside " << c.inner);
        const ScrollBarState bar = FitScrollBar({}, c.canvas, c.inner);
        EXPECT_TRUE(bar.enabled);
        EXPECT_EQ(bar.maximum, c.maximum);
        EXPECT_EQ(bar.smallChange, c.smallChange);
        EXPECT_EQ(bar.largeChange, c.largeChange);
        EXPECT_GE(bar.value, 0);
        EXPECT_LE(bar.value, bar.maximum);
    }
}

TEST(FitScrollBar, CanvasThatFitsDisablesTheBarAndKeepsItsValue) {
    const ScrollBarState old{true, 300, 15, 60, 150};
    for (const int canvas : {400, 399, 1, 0}) {
        SCOPED_TRACE(canvas);
        const ScrollBarState bar = FitScrollBar(old, canvas, 400);
        EXPECT_FALSE(bar.enabled);
        EXPECT_EQ(bar.value, 150);
    }
}

struct ValueCase {
    ScrollBarState old;
    int canvas;
    int inner;
    int value;
};

TEST(FitScrollBar, ThumbKeepsItsRelativePlace) {
    const ValueCase cases[] = {
        {{true, 300, 15, 60, 150}, 1000, 400, 300}, // 150 / 300 × 600
        {{true, 300, 15, 60, 300}, 1000, 400, 600}, // at the end stays at the end
        {{true, 300, 15, 60, 0}, 1000, 400, 0},     // at the start stays at the start
        {{true, 600, 30, 120, 600}, 700, 400, 300}, // the canvas shrinks
        {{true, 10, 10, 2, 7}, 445, 400, 31},       // 7 / 10 × 45 is just below 31.5
        {{true, 2, 2, 2, 1}, 405, 400, 2},          // 2.5 rounds to even
        {{true, 2, 2, 2, 1}, 407, 400, 4},          // 3.5 rounds to even
        {{true, 32767, 1638, 6553, 32767}, 100000, 0, 32767},
        // A disabled bar counts as value 0 of maximum 1, whatever value it kept.
        {{false, 300, 15, 60, 150}, 1000, 400, 0},
        {{false, 0, 0, 0, 0}, 1000, 400, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.old.enabled ? "enabled " : "disabled ") << c.old.value << " of "
                     << c.old.maximum << ", canvas " << c.canvas << " inside " << c.inner);
        const ScrollBarState bar = FitScrollBar(c.old, c.canvas, c.inner);
        EXPECT_TRUE(bar.enabled);
        EXPECT_EQ(bar.value, c.value);
    }
}

class UpdateScrollBarsTest : public testing::Test {
  protected:
    UpdateScrollBarsTest() {
        view.innerWidth = 400;
        view.innerHeight = 300;
    }

    ChartView view;
    RecordingCanvas canvas;
};

TEST_F(UpdateScrollBarsTest, WorkedExample) {
    canvas.Resize(1000, 45);
    canvas.SetLeft(0); // as a drawing leaves it
    canvas.SetTop(-20);
    view.horizontal = {true, 300, 15, 60, 150};
    view.vertical = {true, 100, 5, 20, 20};
    UpdateScrollBars(view, canvas);

    EXPECT_TRUE(view.horizontal.enabled);
    EXPECT_EQ(view.horizontal.maximum, 600);
    EXPECT_EQ(view.horizontal.smallChange, 30);
    EXPECT_EQ(view.horizontal.largeChange, 120);
    EXPECT_EQ(view.horizontal.value, 300);
    EXPECT_FALSE(view.vertical.enabled);
    EXPECT_EQ(canvas.Left(), -300);
    EXPECT_EQ(canvas.Top(), 0);
}

TEST_F(UpdateScrollBarsTest, CanvasSitsAtMinusEachEnabledValue) {
    canvas.Resize(1000, 800);
    canvas.SetLeft(0);
    canvas.SetTop(0);
    view.horizontal = {true, 600, 30, 120, 200}; // same canvas width: value unchanged
    view.vertical = {false, 0, 0, 0, 77};        // enabled afresh: starts at 0
    UpdateScrollBars(view, canvas);
    EXPECT_EQ(view.horizontal.value, 200);
    EXPECT_TRUE(view.vertical.enabled);
    EXPECT_EQ(view.vertical.maximum, 500);
    EXPECT_EQ(view.vertical.value, 0);
    EXPECT_EQ(canvas.Left(), -200);
    EXPECT_EQ(canvas.Top(), 0);
}

TEST_F(UpdateScrollBarsTest, BarDisabledOnTheWayStartsAgainAtZero) {
    canvas.Resize(1000, 800);
    UpdateScrollBars(view, canvas);
    ScrollHorizontally(view, canvas, 150);
    ScrollVertically(view, canvas, 250);
    ASSERT_EQ(canvas.Left(), -150);
    ASSERT_EQ(canvas.Top(), -250);

    canvas.Resize(400, 300); // fits exactly: both bars off, the canvas at the corner
    UpdateScrollBars(view, canvas);
    EXPECT_FALSE(view.horizontal.enabled);
    EXPECT_FALSE(view.vertical.enabled);
    EXPECT_EQ(canvas.Left(), 0);
    EXPECT_EQ(canvas.Top(), 0);

    canvas.Resize(1000, 800);
    UpdateScrollBars(view, canvas);
    EXPECT_TRUE(view.horizontal.enabled);
    EXPECT_EQ(view.horizontal.value, 0);
    EXPECT_EQ(view.vertical.value, 0);
    EXPECT_EQ(canvas.Left(), 0);
    EXPECT_EQ(canvas.Top(), 0);
}

TEST_F(UpdateScrollBarsTest, WindowResizeKeepsTheRelativePlace) {
    canvas.Resize(1000, 800);
    UpdateScrollBars(view, canvas);
    ScrollHorizontally(view, canvas, 450); // three quarters of 600
    ScrollVertically(view, canvas, 100);   // one fifth of 500

    view.innerWidth = 200;  // maximum 800
    view.innerHeight = 550; // maximum 250
    UpdateScrollBars(view, canvas);
    EXPECT_EQ(view.horizontal.value, 600);
    EXPECT_EQ(view.vertical.value, 50);
    EXPECT_EQ(canvas.Left(), -600);
    EXPECT_EQ(canvas.Top(), -50);
}

TEST_F(UpdateScrollBarsTest, ScrollingMovesOnlyItsOwnSide) {
    canvas.Resize(1000, 800);
    UpdateScrollBars(view, canvas);

    ScrollHorizontally(view, canvas, 37);
    EXPECT_EQ(view.horizontal.value, 37);
    EXPECT_EQ(canvas.Left(), -37);
    EXPECT_EQ(canvas.Top(), 0);

    ScrollVertically(view, canvas, 12);
    EXPECT_EQ(view.vertical.value, 12);
    EXPECT_EQ(canvas.Left(), -37);
    EXPECT_EQ(canvas.Top(), -12);

    ScrollHorizontally(view, canvas, 600);
    EXPECT_EQ(canvas.Left(), -600);
    ScrollHorizontally(view, canvas, 0);
    EXPECT_EQ(canvas.Left(), 0);
    EXPECT_EQ(canvas.Top(), -12);
    EXPECT_TRUE(canvas.calls.empty()); // moving never redraws
}

} // namespace
} // namespace kelvo
