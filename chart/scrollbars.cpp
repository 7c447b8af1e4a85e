#include "chart/scrollbars.h"

#include "model/rounding.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr int kMaxScrollValue = 32767;

std::int16_t ToInt16(double value) {
    return static_cast<std::int16_t>(
        std::clamp(RoundHalfEven(value), 0.0, double{kMaxScrollValue}));
}

// A step that is a fraction of the maximum, or the maximum itself when that is smaller than
// the divisor.
std::int16_t StepOf(std::int16_t maximum, int divisor) {
    return maximum >= divisor ? ToInt16(static_cast<double>(maximum) / divisor) : maximum;
}

std::int16_t ClampValue(int value, const ScrollBarState& bar) {
    return static_cast<std::int16_t>(std::clamp(value, 0, int{bar.maximum}));
}

} // namespace

ScrollBarState FitScrollBar(const ScrollBarState& old, int canvasSize, int innerSize) {
    ScrollBarState bar = old;
    if (canvasSize <= innerSize) {
        bar.enabled = false;
        return bar;
    }
    // A disabled bar counts as standing at the start of a bar of maximum 1.
    const double oldValue = old.enabled ? old.value : 0;
    const double oldMaximum = old.enabled && old.maximum > 0 ? old.maximum : 1;
    bar.enabled = true;
    bar.maximum = ToInt16(static_cast<double>(canvasSize) - innerSize);
    bar.smallChange = StepOf(bar.maximum, 20);
    bar.largeChange = StepOf(bar.maximum, 5);
    bar.value = ToInt16(oldValue / oldMaximum * bar.maximum);
    return bar;
}

int CanvasOffset(const ScrollBarState& bar) {
    return bar.enabled ? -bar.value : 0;
}

void UpdateScrollBars(ChartView& view, Canvas& canvas) {
    view.horizontal = FitScrollBar(view.horizontal, canvas.Width(), view.innerWidth);
    view.vertical = FitScrollBar(view.vertical, canvas.Height(), view.innerHeight);
    canvas.SetLeft(CanvasOffset(view.horizontal));
    canvas.SetTop(CanvasOffset(view.vertical));
}

void ScrollHorizontally(ChartView& view, Canvas& canvas, int value) {
    view.horizontal.value = ClampValue(value, view.horizontal);
    canvas.SetLeft(-view.horizontal.value);
}

void ScrollVertically(ChartView& view, Canvas& canvas, int value) {
    view.vertical.value = ClampValue(value, view.vertical);
    canvas.SetTop(-view.vertical.value);
}

} // namespace kelvo
