#include "chart/linecover.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvo {

int LineCover::AcrossAt(int m) const {
    const double slope = (acrossTo - acrossFrom) / (to - from);
    const double centre = std::clamp(m + 0.5, from, to);
    return static_cast<int>(std::clamp(std::floor(acrossFrom + (centre - from) * slope), -1.0,
                                       static_cast<double>(acrossSize)));
}

std::optional<LineCover> CoverLine(float x1, float y1, float x2, float y2, int width, int height) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return std::nullopt;
    }
    LineCover cover;
    cover.upright = std::abs(y2 - y1) > std::abs(x2 - x1);
    cover.from = cover.upright ? y1 : x1;
    cover.acrossFrom = cover.upright ? x1 : y1;
    cover.to = cover.upright ? y2 : x2;
    cover.acrossTo = cover.upright ? x2 : y2;
    if (cover.from > cover.to) {
        std::swap(cover.from, cover.to);
        std::swap(cover.acrossFrom, cover.acrossTo);
    }
    if (cover.from == cover.to) {
        return std::nullopt; // a line of no length covers no pixel
    }
    const int alongSize = cover.upright ? height : width;
    cover.acrossSize = cover.upright ? width : height;
    const double first = std::max(std::floor(cover.from), 0.0);
    const double last = std::min(std::ceil(cover.to) - 1.0, alongSize - 1.0);
    if (first > last) {
        return std::nullopt;
    }
    cover.first = static_cast<int>(first);
    cover.last = static_cast<int>(last);
    return cover;
}

} // namespace kelvo
