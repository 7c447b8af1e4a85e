#include "model/rounding.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace kelvo {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Rounding, HalfwayValuesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},           {2.5, 2},
        {3.5, 4},   {-0.5, 0},          {-1.5, -2},
        {-2.5, -2}, {0.49999, 0},       {0.50001, 1},
        {2.4, 2},   {2.6, 3},           {-2.6, -3},
        {7, 7},     {1e15 + 0.5, 1e15}, {4503599627370495.5, 4503599627370496.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}

TEST(Rounding, ToInt32RoundsHalfEvenAndClampsToTheRange) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0.5, 0},
        {0.6, 1},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-0.6, -1},
        {2147483646.5, 2147483646},
        {2147483647.0, kIntMax},
        {2147483647.4, kIntMax},
        {2147483647.5, kIntMax},
        {2147483648.0, kIntMax},
        {1e300, kIntMax},
        {kInf, kIntMax},
        {-2147483647.5, -2147483648},
        {-2147483648.0, kIntMin},
        {-2147483648.5, kIntMin},
        {-2147483649.0, kIntMin},
        {-1e300, kIntMin},
        {-kInf, kIntMin},
        {kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInt32(c.value), c.expected);
    }
}

TEST(Rounding, ClampToInt32KeepsValuesInRangeAndHoldsTheRest) {
    struct Case {
        std::int64_t value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0},
        {-5, -5},
        {2147483647, kIntMax},
        {2147483648, kIntMax},
        {-2147483648LL, kIntMin},
        {-2147483649LL, kIntMin},
        {std::numeric_limits<std::int64_t>::max(), kIntMax},
        {std::numeric_limits<std::int64_t>::min(), kIntMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampToInt32(c.value), c.expected);
    }
}

TEST(Rounding, SaturatingMultiplyNeverWrapsAround) {
    struct Case {
        std::int32_t a;
        std::int32_t b;
        std::int32_t expected;
    };
    const Case cases[] = {
        {5, 7, 35},
        {-5, 7, -35},
        {0, kIntMin, 0},
        {46341, 46341, kIntMax}, // 2147488281
        {46340, 46340, 2147395600},
        {65536, 65536, kIntMax},
        {-65536, 65536, kIntMin},
        {65536, -32768, kIntMin}, // exactly -2^31
        {kIntMin, -1, kIntMax},
        {kIntMin, kIntMin, kIntMax},
        {kIntMax, kIntMax, kIntMax},
        {kIntMax, -1, -2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
        EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.expected);
    }
}

TEST(Rounding, ToSingleGivesTheNearestFloatAndNeverInfinity) {
    struct Case {
        double value;
        float expected;
    };
    const Case cases[] = {
        {0, 0.0F},
        {2.21, 2.21F},
        {-0.22, -0.22F},
        {16777217.0, 16777216.0F}, // halfway between two floats: the even one
        {16777219.0, 16777220.0F},
        {3.4028234663852886e38, kFloatMax},
        {3.5e38, kFloatMax},
        {1e300, kFloatMax},
        {std::numeric_limits<double>::max(), kFloatMax},
        {kInf, kFloatMax},
        {-3.5e38, -kFloatMax},
        {-std::numeric_limits<double>::max(), -kFloatMax},
        {-kInf, -kFloatMax},
        {1e-50, 0.0F},
        {kNaN, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToSingle(c.value), c.expected);
    }
}

TEST(Rounding, SaturatingAddRoundsToFloatAndHoldsTheFiniteRange) {
    struct Case {
        float a;
        float b;
        float expected;
    };
    const Case cases[] = {
        {1.0F, 2.0F, 3.0F},
        {16777216.0F, 1.0F, 16777216.0F}, // 2^24 + 1 is not a float
        {16777216.0F, 3.0F, 16777220.0F},
        {kFloatMax, kFloatMax, kFloatMax},
        {kFloatMax, 1.0F, kFloatMax},
        {-kFloatMax, -kFloatMax, -kFloatMax},
        {kFloatMax, -kFloatMax, 0.0F},
        {3e38F, 3e38F, kFloatMax},
        {-3e38F, -1e38F, -kFloatMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        const float sum = SaturatingAdd(c.a, c.b);
        EXPECT_EQ(sum, c.expected);
        EXPECT_TRUE(std::isfinite(sum));
    }
}

} // namespace
} // namespace kelvo
