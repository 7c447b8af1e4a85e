#include "chart/peakplace.h"

#include "chart/settings.h"
#include "model/asciitext.h"
#include "model/leadingnumber.h"
#include "model/parametertables.h"
#include "model/rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

CanvasSize ChartCanvasSize(const PeakStyle& style, double f, std::int32_t L) {
    const double labels = (f + 2.0) * L + style.xOffset;
    const double width =
        style.logAxis
            ? labels + SaturatingMultiply(15, style.hScale) * std::log(static_cast<double>(L))
            : labels + SaturatingMultiply(SaturatingMultiply(3, style.hScale), L);
    const std::int32_t height = ClampToInt32(
        static_cast<std::int64_t>(SaturatingMultiply(SaturatingMultiply(2, style.vScale), L)) + 5);
    return ClampCanvasSize(RoundToInt64(width), height);
}

ChartStyle ReadChartStyle(Workspace& ws) {
    ReadScales(ws);
    ChartStyle chart;
    chart.fontSize = ReadFontSize(ws);
    PeakStyle& style = chart.peaks;
    style.colour = LineColour(ws);
    style.fontSize = ToSingle(LeadingNumber(ws.T_font));
    style.hScale = ws.hScale;
    style.vScale = ws.vScale;
    style.xOffset = ws.xOffset;
    style.logAxis = IsLogAxis(ws);
    return chart;
}

ChartStyle PrepareChart(Workspace& ws) {
    ws.T_rt = UpperCaseAscii(ws.T_rt);
    ParseRetentionText(ws.T_rt, ws.tables);
    return ReadChartStyle(ws);
}

float PeakX(const PeakStyle& style, float r) {
    // Held to the float range, so that a peak beyond it is cut off at the canvas edge as any
    // other peak beyond the canvas, and the predict table shows the place the chart used.
    if (!style.logAxis) {
        return SaturatingAdd(HoldToFloatRange(r * static_cast<float>(style.hScale)),
                             static_cast<float>(style.xOffset));
    }
    if (r > 0.0F) {
        const float ln = ToSingle(std::log(static_cast<double>(r)));
        return static_cast<float>(SaturatingMultiply(10, style.hScale)) * ln +
               static_cast<float>(style.xOffset);
    }
    // A total of 0 has its place at the margin; a negative total, having no logarithm, too.
    return static_cast<float>(style.xOffset);
}

float PeakHeight(const PeakStyle& style, float v) {
    return HoldToFloatRange(v * static_cast<float>(style.vScale));
}

} // namespace kelvo
