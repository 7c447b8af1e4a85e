#include "chart/zoom.h"

#include "chart/rendering.h"
#include "chart/settings.h"
#include "model/leadingnumber.h"
#include "model/rounding.h"

#include <limits>
#include <string>

namespace kelvo {

void StepScale(Workspace& ws, ScaleBox box, int step, Canvas& canvas, ChartView& view) {
    std::string& text = box == ScaleBox::Horizontal ? ws.Th : ws.Tv;
    std::int32_t& scale = box == ScaleBox::Horizontal ? ws.hScale : ws.vScale;
    if (text.empty() || LeadingNumber(text) < 1) {
        text = std::to_string(kDefaultScale);
    }
    const std::int32_t n = RoundToInt32(LeadingNumber(text));
    if (step < 0) {
        if (n < 2) {
            return;
        }
        scale = n - 1;
    } else {
        scale = n == std::numeric_limits<std::int32_t>::max() ? n : n + 1;
    }
    text = std::to_string(scale);
    RedrawChart(ws, canvas, view);
}

void ToggleAxis(Workspace& ws, Canvas& canvas, ChartView& view) {
    ws.L_h_log = IsLogAxis(ws) ? kLinearAxis : kLogAxis;
    RedrawChart(ws, canvas, view);
}

} // namespace kelvo
