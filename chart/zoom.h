#pragma once

#include "chart/canvas.h"
#include "chart/scrollbars.h"
#include "model/workspace.h"

namespace kelvo {

/// Which scale a step button changes: the horizontal one in Th, or the vertical one in Tv.
enum class ScaleBox { Horizontal, Vertical };

/// Makes the scale of box one unit larger (step +1) or smaller (step −1, never below 1) from the
/// number in its box, writes it back and redraws. An empty box or one reading below 1 counts as
/// "5"; a down step from below 2 changes nothing and draws nothing. 2147483647 stays there.
void StepScale(Workspace& ws, ScaleBox box, int step, Canvas& canvas, ChartView& view);

/// Switches L_h_log between "log" and "linear" and redraws.
void ToggleAxis(Workspace& ws, Canvas& canvas, ChartView& view);

} // namespace kelvo
