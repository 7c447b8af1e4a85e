#include "chart/textextent.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvo {
namespace {

// A font in which " " advances 4 pixels, "W" 10 and every other character 6, and a canvas 100
// wide. Kerning may move a character by half the narrowest advance, 2 pixels.
AsciiAdvances TestAdvances() {
    AsciiAdvances advances;
    advances.of.fill(6.0);
    advances.of[' ' - ' '] = 4.0;
    advances.of['W' - ' '] = 10.0;
    advances.narrowest = 4.0;
    advances.widest = 10.0;
    return advances;
}
constexpr int kWidth = 100;

TEST(VisibleText, LeavesOutWhatCannotShow) {
    const std::string as(1000, 'A');
    const std::string ws(1000, 'W');
    const struct {
        const char* what;
        std::string text;
        double x;
        std::size_t kept;
    } cases[] = {
        // Each character begins at least 4 − 2 = 2 pixels after the one before it:
        // (100 − 0) ÷ 2 = 50 characters can begin inside, and 2 more are kept.
        {"long text from the left edge", as, 0.0, 52},
        {"long text from the middle", as, 60.0, 22},
        {"short text is kept whole", "GASK", 60.0, 4},
        // A glyph may reach left of its corner, so text may start a little beyond the edge.
        {"text from beyond the right edge", as, 107.0, 0},
        {"long text from far left", as, -1000.0, 552},
        // 1000 characters of 6 px with 2 px of kerning each, and two widest advances, reach
        // at most 6000 + 2000 + 20 = 8020 px.
        {"text that ends left of the canvas", as, -8021.0, 0},
        {"text that may just reach the canvas", as, -8019.0, 1000},
        {"wide characters reach further", ws, -8021.0, 1000},
        {"wide text that ends left of the canvas", ws, -12021.0, 0},
        {"other characters keep the text whole", as + "\xC3\xA9", 0.0, 1002},
        {"control characters keep the text whole", as + "\t", -1e9, 1001},
    };
    const AsciiAdvances advances = TestAdvances();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view visible = VisibleText(c.text, c.x, kWidth, advances);
        EXPECT_EQ(visible.size(), c.kept);
        EXPECT_EQ(visible, std::string_view(c.text).substr(0, c.kept));
    }
}

TEST(VisibleText, UnknownAdvancesKeepTheText) {
    const std::string as(1000, 'A');
    EXPECT_EQ(VisibleText(as, -1e9, kWidth, AsciiAdvances{}).size(), 1000U);
}

} // namespace
} // namespace kelvo
