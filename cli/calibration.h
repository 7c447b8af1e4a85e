#pragma once

// The two subcommands that weigh retention values against measured times: evaluate tells how
// well a set predicts them, fit makes a set of the user's column.
#include "cli/commandline.h"
#include "cli/fitfigures.h"
#include "cli/retentionfit.h"

#include <span>
#include <string>
#include <string_view>

namespace kelvo {

/// Least peptides evaluate and fit take: enough for twenty values, an intercept and folds.
inline constexpr std::size_t kMinMeasuredPeptides = 25;

/// Prints the figures of line's retention set on its MEASURED table, and draws the plot when
/// asked (which needs a QGuiApplication). Returns the exit status; failures are told on
/// standard error in one line.
int RunEvaluate(const CommandLine& line);

/// Fits a retention set to line's MEASURED table, writes it into line.output and prints the
/// figures in-sample and cross-validated. Returns the exit status, as RunEvaluate.
int RunFit(const CommandLine& line);

/// One column of a figures table: its heading and its figures.
struct FiguresColumn {
    std::string_view heading;
    FitFigures figures;
};

/// The figures as aligned rows a person reads, one column each, headings over them when there
/// are several; the last line says the units.
std::string FiguresText(std::span<const FiguresColumn> columns);

/// value with decimals digits after ".", whatever the locale, and never as "-0".
std::string FixedText(double value, int decimals);

/// The retention text of a fit: twenty lines "A:1.2345:1.00" in slot order, joined by CR LF, the
/// values with decimals digits, the vertical values of vertical (slots 1 to 20) each as the
/// shortest decimal that reads back as the same float.
std::string FittedRetentionText(const ResidueValues& values, int decimals,
                                std::span<const float> vertical);

/// Digits after the point that the fit's standard errors support, from 0 to 4: the place of the
/// smallest standard error of a residue that occurs (4 when that error is 0).
int SupportedDecimals(const RetentionFit& fit);

} // namespace kelvo
