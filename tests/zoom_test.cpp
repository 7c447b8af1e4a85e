#include "chart/imagecanvas.h"
#include "chart/zoom.h"
#include "recordingcanvas.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace kelvo {
namespace {

using Kind = CanvasCall::Kind;

class ZoomTest : public testing::Test {
  protected:
    ZoomTest() {
        SetDefaults(ws);
        ws.T_can = "GASK\r\nAVR";
        view.innerWidth = 400;
        view.innerHeight = 300;
    }

    // The size the last drawing gave the canvas.
    std::pair<int, int> DrawnSize() const {
        const std::vector<CanvasCall> bounds = canvas.Of(Kind::SetBounds);
        if (bounds.empty()) {
            return {0, 0};
        }
        return {bounds.back().width, bounds.back().height};
    }

    Workspace ws;
    RecordingCanvas canvas;
    ChartView view;
};

struct StepCase {
    const char* typed;
    int step;
    const char* shown;
    std::int32_t scale; // 0: the scale is left as it was
    bool redrawn;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << '"' << c.typed << "\" " << (c.step > 0 ? "up" : "down");
}

class StepScaleTest : public ZoomTest,
                      public testing::WithParamInterface<std::tuple<ScaleBox, StepCase>> {};

TEST_P(StepScaleTest, StepsFromTheNumberInTheBox) {
    const auto& [box, c] = GetParam();
    std::string& text = box == ScaleBox::Horizontal ? ws.Th : ws.Tv;
    const std::int32_t& scale = box == ScaleBox::Horizontal ? ws.hScale : ws.vScale;
    constexpr std::int32_t kUntouched = 42;
    ws.hScale = kUntouched;
    ws.vScale = kUntouched;
    text = c.typed;

    StepScale(ws, box, c.step, canvas, view);

    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(scale, c.scale == 0 ? kUntouched : c.scale);
    EXPECT_EQ(!canvas.calls.empty(), c.redrawn);
    if (c.redrawn) {
        // The drawing reads the box again and finds the same value.
        const int L = 4;
        const auto [width, height] = DrawnSize();
        if (box == ScaleBox::Horizontal && c.scale < 10000) {
            EXPECT_EQ(width, 10 * L + 5 + 3 * c.scale * L);
            EXPECT_EQ(height, 45);
        } else if (box == ScaleBox::Vertical && c.scale < 10000) {
            EXPECT_EQ(width, 105);
            EXPECT_EQ(height, 2 * c.scale * L + 5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StepScaleTest,
    testing::Combine(
        testing::Values(ScaleBox::Horizontal, ScaleBox::Vertical),
        testing::Values(StepCase{"1", -1, "1", 0, false}, // never below 1: nothing at all happens
                        StepCase{"1.4", -1, "1.4", 0,
                                 false},                   // reads 1: the box keeps what was typed
                        StepCase{"2", -1, "1", 1, true},   //
                        StepCase{"1.6", -1, "1", 1, true}, // reads 2
                        StepCase{"5", -1, "4", 4, true},   //
                        StepCase{"0.3", -1, "4", 4, true}, // below 1: the text "5" first
                        StepCase{"", -1, "4", 4, true},    //
                        StepCase{"abc", -1, "4", 4, true}, //
                        StepCase{"-7", -1, "4", 4, true},  //
                        StepCase{"", 1, "6", 6, true},     //
                        StepCase{"0.3", 1, "6", 6, true},  //
                        StepCase{"5", 1, "6", 6, true},    //
                        StepCase{"2.5", 1, "3", 3, true},  // 2.5 reads 2, ties to even
                        StepCase{"3.5", 1, "5", 5, true},  // 3.5 reads 4
                        StepCase{"7 px", 1, "8", 8, true}, //
                        StepCase{"2147483646", 1, "2147483647", 2147483647, true},
                        StepCase{"2147483647", 1, "2147483647", 2147483647, true}, // no higher
                        StepCase{"1E20", 1, "2147483647", 2147483647, true},
                        StepCase{"2147483647", -1, "2147483646", 2147483646, true})));

TEST_F(ZoomTest, UsesTheBoxNotTheCurrentScale) {
    ws.Th = "abc";
    ws.hScale = 17;
    StepScale(ws, ScaleBox::Horizontal, +1, canvas, view);
    EXPECT_EQ(ws.Th, "6");
    EXPECT_EQ(ws.hScale, 6);
}

TEST_F(ZoomTest, StepWithoutPeptidesChangesTheScaleButDrawsNothing) {
    ws.T_can.clear();
    ws.Th = "5";
    StepScale(ws, ScaleBox::Horizontal, +1, canvas, view);
    EXPECT_EQ(ws.Th, "6");
    EXPECT_EQ(ws.hScale, 6);
    StepScale(ws, ScaleBox::Vertical, -1, canvas, view);
    EXPECT_EQ(ws.Tv, "4");
    EXPECT_EQ(ws.vScale, 4);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ZoomTest, ToggleSwitchesTheCaptionAndRedraws) {
    const struct {
        const char* before;
        const char* after;
        int width;
    } cases[] = {
        {"linear", "log", 149}, {"log", "linear", 105}, {"LOG", "log", 149},
        {"", "log", 149},       {"log ", "log", 149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        RecordingCanvas fresh;
        ws.L_h_log = c.before;
        ToggleAxis(ws, fresh, view);
        EXPECT_EQ(ws.L_h_log, c.after);
        const std::vector<CanvasCall> bounds = fresh.Of(Kind::SetBounds);
        ASSERT_EQ(bounds.size(), 1U);
        EXPECT_EQ(bounds[0].width, c.width);
    }
}

TEST_F(ZoomTest, ToggleWithoutPeptidesSwitchesTheCaptionOnly) {
    ws.T_can.clear();
    ToggleAxis(ws, canvas, view);
    EXPECT_EQ(ws.L_h_log, "log");
    ToggleAxis(ws, canvas, view);
    EXPECT_EQ(ws.L_h_log, "linear");
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ZoomTest, TwoTogglesDrawTheSameChartAgain) {
    ImageCanvas image({QColor(255, 255, 255), QColor(0, 0, 0)});
    ToggleAxis(ws, image, view);
    ToggleAxis(ws, image, view);
    const QImage linear = image.Bitmap().copy();
    ASSERT_EQ(linear.width(), 105);
    ToggleAxis(ws, image, view);
    EXPECT_EQ(image.Bitmap().width(), 149);
    ToggleAxis(ws, image, view);
    EXPECT_EQ(ws.L_h_log, "linear");
    EXPECT_EQ(image.Bitmap(), linear);
}

TEST_F(ZoomTest, ZoomKeepsTheScrolledPlace) {
    view.innerWidth = 50;
    StepScale(ws, ScaleBox::Horizontal, -1, canvas, view); // 4: canvas 40 + 5 + 48 = 93
    ASSERT_TRUE(view.horizontal.enabled);
    ASSERT_EQ(view.horizontal.maximum, 43);
    ScrollHorizontally(view, canvas, 20);

    StepScale(ws, ScaleBox::Horizontal, +1, canvas, view); // 5: canvas 105, maximum 55
    EXPECT_EQ(view.horizontal.maximum, 55);
    EXPECT_EQ(view.horizontal.value, 26); // 20 / 43 × 55 = 25.58
    EXPECT_EQ(canvas.Left(), -26);
}

} // namespace
} // namespace kelvo
