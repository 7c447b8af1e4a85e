#include "chart/rendering.h"

#include "chart/scrollbars.h"
#include "chart/settings.h"
#include "model/asciitext.h"
#include "model/parametertables.h"
#include "model/rounding.h"
#include "model/scanlines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kelvo {

namespace {

constexpr Colour kScaleColour = 0x00000000;
constexpr float kTickLength = 10.0F;

std::int32_t LongestLine(std::string_view list) {
    std::size_t longest = 0;
    ScanLines(list, LineFilter::Letter,
              [&](std::string_view line) { longest = std::max(longest, line.size()); });
    return static_cast<std::int32_t>(
        std::min<std::size_t>(longest, std::numeric_limits<std::int32_t>::max()));
}

void DrawTick(Canvas& canvas, std::int32_t c, std::int64_t t) {
    const auto x = static_cast<float>(c);
    canvas.DrawLine(x, 0.0F, x, kTickLength, kScaleColour);
    canvas.SetTextPosition(x + 1.0F, 0.0F);
    canvas.DrawText(" " + std::to_string(t) + " ");
}

// Sizes and clears the canvas for the longest peptide of T_can, draws one peak per line of
// T_can and the scale, then fits the scroll bars.
void DrawPeaks(const Workspace& ws, const ChartStyle& chart, Canvas& canvas, ChartView& view) {
    const std::int32_t L = std::max(LongestLine(ws.T_can), 1);
    const PeakStyle& style = chart.peaks;
    const CanvasSize size = ChartCanvasSize(style, chart.fontSize, L);
    canvas.Clear();
    canvas.SetBounds(0, 0, size.width, size.height);

    ScanLines(ws.T_can, LineFilter::Letter, [&](std::string_view peptide) {
        const PeptideTotals totals = SumTotals(ws.tables, peptide);
        DrawPeak(canvas, style, totals.retention, totals.vertical, peptide);
    });
    DrawScale(canvas, style);
    UpdateScrollBars(view, canvas);
}

} // namespace

void RedrawChart(Workspace& ws, Canvas& canvas, ChartView& view) {
    if (ws.T_rt.empty() || ws.T_can.empty()) {
        return;
    }
    ws.T_can = UpperCaseAscii(ws.T_can);
    DrawPeaks(ws, PrepareChart(ws), canvas, view);
}

void DrawChart(Workspace& ws, Canvas& canvas, ChartView& view) {
    DrawPeaks(ws, ReadChartStyle(ws), canvas, view);
}

void DrawPeak(Canvas& canvas, const PeakStyle& style, float r, float v, std::string_view label) {
    const auto B = static_cast<float>(canvas.Height());
    canvas.SetFontSize(style.fontSize);
    const float x = PeakX(style, r);
    const float y = PeakHeight(style, v);
    canvas.DrawLine(x, B, x, B - y, style.colour);
    canvas.SetTextPosition(x + 1.0F, B - y);
    canvas.DrawText(label);
}

void DrawScale(Canvas& canvas, const PeakStyle& style) {
    constexpr std::int64_t kLargestTick = std::numeric_limits<std::int32_t>::max();
    if (!style.logAxis) {
        for (std::int64_t t = 10; t <= kLargestTick; t += 10) {
            const std::int32_t c = ClampToInt32(style.hScale * t + style.xOffset);
            DrawTick(canvas, c, t);
            if (canvas.Width() < c) {
                break;
            }
        }
        return;
    }
    const double perLn = SaturatingMultiply(10, style.hScale);
    for (const std::int64_t first : {10, 20, 50}) {
        for (std::int64_t t = first; t <= kLargestTick; t *= 10) {
            const std::int32_t c = ClampToInt32(
                RoundToInt64(perLn * std::log(static_cast<double>(t)) + style.xOffset));
            DrawTick(canvas, c, t);
            if (canvas.Width() < c) {
                break;
            }
        }
    }
}

} // namespace kelvo
