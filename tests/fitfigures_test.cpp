#include "calibration/fitfigures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace kelvo {
namespace {

// Five peptides worked by hand, with a tie in each column:
//   sum  1 2 2 3 4     mean 2.4, deviations -1.4 -0.4 -0.4 0.6 1.6, squares 5.2
//   time 2 1 4 4 6     mean 3.4, deviations -1.4 -2.4 0.6 0.6 2.6, squares 15.2
//   products 1.96 + 0.96 - 0.24 + 0.36 + 4.16 = 7.2, so r = 7.2 / sqrt(5.2 x 15.2)
// Ranks, ties sharing their mean: sums 1 2.5 2.5 4 5, times 2 1 3.5 3.5 5; both have mean 3 and
// squares 9.5, their products sum to 2 + 1 - 0.25 + 0.5 + 4 = 7.25, so rho = 7.25 / 9.5 = 29/38
// (the formula without ties, 1 - 6 x 4.5 / 120 = 0.775, would be wrong here).
// The line: b = 7.2 / 5.2 = 18/13, a = 3.4 - 2.4 b = 1/13; the errors are 7/13, 24/13, 15/13,
// 3/13, 5/13, so the mean absolute error is 54/65 and the 95 % window, which must hold all
// five, is the largest, 24/13.
TEST(MeasureFigures, MatchesASmallSetWorkedByHandWithTies) {
    const std::vector<double> sums{1, 2, 2, 3, 4};
    const std::vector<double> times{2, 1, 4, 4, 6};
    const FitFigures f = MeasureFigures(sums, times);
    EXPECT_EQ(f.count, 5U);
    EXPECT_NEAR(f.pearson, 0.80985828719852, 1e-12);
    EXPECT_NEAR(f.spearman, 29.0 / 38.0, 1e-12);
    EXPECT_NEAR(f.slope, 18.0 / 13.0, 1e-12);
    EXPECT_NEAR(f.intercept, 1.0 / 13.0, 1e-12);
    EXPECT_NEAR(f.meanAbsoluteError, 54.0 / 65.0, 1e-12);
    EXPECT_NEAR(f.window95, 24.0 / 13.0, 1e-12);
}

// The five peptides above with their sums and times scaled: r and rho do not change, the line,
// the error and the window scale with the times (b with the times over the sums). Unscaled,
// the squares of 2^1000 overflow and those of 2^-1000 vanish; 1e300 rounds each time.
TEST(MeasureFigures, HoldForSumsAndTimesOfAnyMagnitude) {
    const struct {
        const char* name;
        double sumScale;
        double timeScale;
    } cases[] = {
        {"times times 2^1000", 1.0, std::ldexp(1.0, 1000)},
        {"times times 2^-1000", 1.0, std::ldexp(1.0, -1000)},
        {"sums times 2^-1000", std::ldexp(1.0, -1000), 1.0},
        {"both times 2^1000", std::ldexp(1.0, 1000), std::ldexp(1.0, 1000)},
        {"times times 1e300", 1.0, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> sums{1, 2, 2, 3, 4};
        std::vector<double> times{2, 1, 4, 4, 6};
        for (double& sum : sums) {
            sum *= c.sumScale;
        }
        for (double& time : times) {
            time *= c.timeScale;
        }
        const FitFigures f = MeasureFigures(sums, times);
        EXPECT_TRUE(IsFinite(f));
        EXPECT_NEAR(f.pearson, 0.80985828719852, 1e-12);
        EXPECT_NEAR(f.spearman, 29.0 / 38.0, 1e-12);
        const double line = c.timeScale / c.sumScale;
        EXPECT_NEAR(f.slope / line, 18.0 / 13.0, 1e-12);
        EXPECT_NEAR(f.intercept / c.timeScale, 1.0 / 13.0, 1e-12);
        EXPECT_NEAR(f.meanAbsoluteError / c.timeScale, 54.0 / 65.0, 1e-12);
        EXPECT_NEAR(f.window95 / c.timeScale, 24.0 / 13.0, 1e-12);
    }
}

// Times of +-1.5e308 over sums 0 and 1 make b 3e308, beyond the largest double; r is still 1.
TEST(MeasureFigures, TellWhenTheLineLiesBeyondTheRangeOfADouble) {
    const std::vector<double> sums{0, 1, 0, 1};
    const std::vector<double> times{-1.5e308, 1.5e308, -1.5e308, 1.5e308};
    const FitFigures f = MeasureFigures(sums, times);
    EXPECT_NEAR(f.pearson, 1.0, 1e-12);
    EXPECT_FALSE(IsFinite(f));
}

TEST(Ranks, GiveTiesTheMeanOfTheirRanks) {
    EXPECT_EQ(Ranks(std::vector<double>{3, 1, 3, 3, -2}), (std::vector<double>{4, 2, 4, 4, 1}));
    EXPECT_EQ(Ranks(std::vector<double>{5, 5}), (std::vector<double>{1.5, 1.5}));
}

// Twenty peptides at sums 1 to 20 about the line time = 2 x sum. Each run of four sums k to k + 3
// has the errors 5, -7, -1, 3 times a scale (1, 1.01, ... 1.04 for the five runs): they sum to 0
// and so do their products with the sums, so the least-squares line is time = 2 x sum itself.
// The window must hold 19 of the 20, so it is the second largest error, 7 x 1.03 = 7.21, not
// the largest (7.28) nor a value between them.
TEST(MeasureFigures, WindowIsTheSmallestErrorThatNineteenOfTwentyDoNotExceed) {
    constexpr double kErrors[] = {5, -7, -1, 3};
    std::vector<double> sums;
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const double sum = i + 1;
        sums.push_back(sum);
        times.push_back(2.0 * sum + kErrors[i % 4] * (1.0 + 0.01 * (i / 4)));
    }
    const FitFigures f = MeasureFigures(sums, times);
    EXPECT_NEAR(f.slope, 2.0, 1e-12);
    EXPECT_NEAR(f.intercept, 0.0, 1e-12);
    EXPECT_NEAR(f.window95, 7.21, 1e-12);
    // (1 + 3 + 5 + 7) x (1 + 1.01 + 1.02 + 1.03 + 1.04) / 20
    EXPECT_NEAR(f.meanAbsoluteError, 16.0 * 5.1 / 20.0, 1e-12);
}

} // namespace
} // namespace kelvo
