#pragma once

// Which pixels a line one pixel wide covers: the one rule of the bitmap canvas, which sets
// them, and of the vector canvas, which strokes over them.
#include <optional>

namespace kelvo {

/// The pixels a line covers on a canvas. Along its longer axis (y for an upright line, or where
/// |y2 − y1| > |x2 − x1|) they are the pixels from first to last that the line passes through
/// with positive length, clipped to the canvas; across it, at each of them, the pixel under the
/// line at the middle of that step.
struct LineCover {
    bool upright = false; ///< the longer axis is y
    double from = 0.0;    ///< where the line starts and ends along the longer axis, from <= to
    double to = 0.0;
    double acrossFrom = 0.0; ///< where it lies across that axis at from and at to
    double acrossTo = 0.0;
    int first = 0; ///< the first and last pixel it covers along the longer axis
    int last = 0;
    int acrossSize = 0; ///< the canvas side across the longer axis, in pixels

    /// True for an upright or level line: it covers one row or column.
    bool IsStraight() const { return acrossFrom == acrossTo; }

    /// The pixel across the longer axis at along pixel m, from first to last; -1 or acrossSize
    /// when it lies beyond the canvas.
    int AcrossAt(int m) const;
};

/// The cover of the line from (x1, y1) to (x2, y2) on a canvas of width × height pixels;
/// nothing for a line with a coordinate that is not finite, a line of no length, or one whose
/// run along its longer axis misses the canvas.
std::optional<LineCover> CoverLine(float x1, float y1, float x2, float y2, int width, int height);

} // namespace kelvo
