#pragma once

// What only the drawing program does, with the graphics libraries loaded: the chart of a record
// and evaluate's plot.
#include "cli/commandline.h"

namespace kelvo {

/// Writes the chart of line's one input record into line.output, as "make peptide" and "draw
/// chart" draw it. Needs a QGuiApplication. Returns the exit status; a failure is told on
/// standard error in one line.
int DrawChartOfRecord(const CommandLine& line);

/// Prints the figures of line's retention set on its MEASURED table, as RunEvaluate, and draws
/// the plot into line.plot when one is asked for. Needs a QGuiApplication.
int EvaluateAndPlot(const CommandLine& line);

/// The handler the drawing program runs for subcommand: the drawing ones above, else the row's
/// own.
SubcommandHandler DrawingHandlerOf(Subcommand subcommand);

} // namespace kelvo
