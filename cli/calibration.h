#pragma once

// The two subcommands that weigh retention values against measured times: evaluate tells how
// well a set predicts them, fit makes a set of the user's column.
#include "calibration/fitfigures.h"
#include "calibration/retentionfit.h"
#include "cli/commandline.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// Least peptides evaluate and fit take: enough for twenty values, an intercept and folds.
inline constexpr std::size_t kMinMeasuredPeptides = 25;

/// The sums of a retention set over a measured table, and how well they predict its times.
struct Evaluation {
    std::vector<double> sums;  ///< the summed retention of each peptide, in table order, or
                               ///< with a model its predicted time (model true)
    std::vector<double> times; ///< its measured time
    std::string timeUnit;      ///< as the table's header gives it; empty when none
    FitFigures figures;
    bool model = false; ///< sums are a model's predicted times
};

/// Scores the peptides of line's MEASURED table with line's retention set; nothing once a
/// failure is told on standard error in one line.
std::optional<Evaluation> EvaluateSet(const CommandLine& line);

/// Prints the figures of evaluate on standard output; the exit status.
int WriteFigures(const FitFigures& figures);

/// Prints the figures of line's retention set on its MEASURED table; with a plot asked for, has
/// the drawing program do it and draw the plot too. Returns the exit status; failures are told
/// on standard error in one line.
int RunEvaluate(const CommandLine& line);

/// Fits a retention set to line's MEASURED table, writes it into line.output and prints the
/// figures in-sample and cross-validated. Returns the exit status, as RunEvaluate.
int RunFit(const CommandLine& line);

} // namespace kelvo
