#include "calibration/reporttext.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvo {
namespace {

const FitFigures kFigures{400, 0.96271, -0.5, 5.18642, 0.886612, 3.66149, 9.17751};

// Labels fill 26 columns and each figure is set right in 14 (or in its heading's width and two
// more); the row that heads the line holds no figure and ends with its words.
TEST(FiguresText, AlignsTheFiguresAndEndsNoLineInABlank) {
    const FiguresColumn one{"", kFigures};
    EXPECT_EQ(FiguresText({&one, 1}),
              "peptides                             400\n"
              "Pearson r                         0.9627\n"
              "Spearman rho                     -0.5000\n"
              "line time = a + b x sum\n"
              "  a                                5.186\n"
              "  b                               0.8866\n"
              "mean absolute error                3.661\n"
              "95 % of peptides within +-         9.178\n"
              "(a, the error and the window in the units of the measured times)\n");

    const FiguresColumn two[] = {{"fitted", kFigures}, {"5-fold cross-validated", kFigures}};
    const std::string text = FiguresText(two);
    EXPECT_TRUE(
        text.starts_with("                                  fitted  5-fold cross-validated\n"
                         "peptides                             400                     400\n"))
        << text;
    EXPECT_NE(text.find("\nline time = a + b x sum\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" \n"), std::string::npos) << text;
}

} // namespace
} // namespace kelvo
