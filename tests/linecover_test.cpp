#include "chart/linecover.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// Lines on a canvas of 20 × 10 pixels and the pixels worked out for them by hand.
struct CoverCase {
    const char* name;
    float x1, y1, x2, y2;
    bool covers;
    bool upright = false;
    int first = 0;
    int last = 0;
    std::vector<int> across{}; ///< the pixel across at first, first + 1, ..., last
};

const CoverCase kCases[] = {
    {"upright, drawn upwards", 3.5F, 10.0F, 3.5F, 2.2F, true, true, 2, 9, std::vector<int>(8, 3)},
    {"level, from left of the canvas", -5.0F, 4.0F, 7.25F, 4.0F, true, false, 0, 7,
     std::vector<int>(8, 4)},
    {"ends on a pixel border", 2.0F, 3.0F, 2.0F, 5.0F, true, true, 3, 4, {2, 2}},
    {"runs past the bottom", 1.0F, 8.5F, 1.0F, 40.0F, true, true, 8, 9, {1, 1}},
    {"slanted, one down for two across", 0.0F, 0.0F, 4.0F, 2.0F, true, false, 0, 3, {0, 0, 1, 1}},
    {"of no length", 1.0F, 1.0F, 1.0F, 1.0F, false},
    {"beyond the right edge", 25.0F, 1.0F, 30.0F, 1.0F, false},
    {"shorter than a pixel, inside one", 2.2F, 1.0F, 2.8F, 1.0F, true, false, 2, 2, {1}},
    {"not finite", 0.0F, 0.0F, std::numeric_limits<float>::infinity(), 0.0F, false},
};

TEST(CoverLine, CoversThePixelsTheLinePassesThrough) {
    for (const CoverCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<LineCover> cover = CoverLine(c.x1, c.y1, c.x2, c.y2, 20, 10);
        ASSERT_EQ(cover.has_value(), c.covers);
        if (!cover) {
            continue;
        }
        EXPECT_EQ(cover->upright, c.upright);
        EXPECT_EQ(cover->first, c.first);
        EXPECT_EQ(cover->last, c.last);
        EXPECT_EQ(cover->IsStraight(), c.y1 == c.y2 || c.x1 == c.x2);
        std::vector<int> across;
        for (int m = cover->first; m <= cover->last; ++m) {
            across.push_back(cover->IsStraight() ? static_cast<int>(std::floor(cover->acrossFrom))
                                                 : cover->AcrossAt(m));
        }
        EXPECT_EQ(across, c.across);
    }
}

} // namespace
} // namespace kelvo
