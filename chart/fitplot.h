#pragma once

// The plot of evaluate: measured time against summed retention, drawn on a chart canvas.
#include "calibration/fitfigures.h"
#include "chart/canvas.h"
#include "chart/chartformat.h"
#include "files/fileio.h"

#include <QString>
#include <span>
#include <string>

namespace kelvo {

/// Size of the plot in pixels.
inline constexpr int kPlotWidth = 800;
inline constexpr int kPlotHeight = 600;

/// What the plot shows besides the points.
struct PlotLabels {
    std::string timeUnit;   ///< the unit of the times, "min"; empty when the table gives none
    std::string setName;    ///< the retention set, for the title
    bool predicted = false; ///< the points' x are a model's predicted times, not summed retention
};

/// Draws the plot on canvas, kPlotWidth × kPlotHeight: one point per peptide at (sums[i],
/// times[i]), small and translucent, so that where many lie together the colour deepens; the
/// least-squares line of figures; the axes with their ticks and titles; and figures in the
/// upper corner away from the line.
void DrawFitPlot(Canvas& canvas, std::span<const double> sums, std::span<const double> times,
                 const FitFigures& figures, const PlotLabels& labels);

/// Draws the plot and writes it at path as a PNG or SVG file, replaced only once it is written
/// whole. Needs a QGuiApplication.
FileWrite WriteFitPlot(const QString& path, ChartFormat format, std::span<const double> sums,
                       std::span<const double> times, const FitFigures& figures,
                       const PlotLabels& labels);

} // namespace kelvo
