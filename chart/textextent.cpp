#include "chart/textextent.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

std::string_view VisibleText(std::string_view text, double x, int width,
                             const AsciiAdvances& advances) {
    // Laying out a label of millions of characters costs seconds and hundreds of megabytes, so
    // what cannot show is left out first.
    if (!(advances.narrowest > 0.0)) {
        return text;
    }
    double unkerned = 0.0;
    for (char c : text) {
        if (c < ' ' || c > '~') {
            return text;
        }
        unkerned += advances.of[static_cast<std::size_t>(c - ' ')];
    }
    const double slack = 0.5 * advances.narrowest; // kerning, per character
    const auto length = static_cast<double>(text.size());
    // Two widest advances more allow for the last glyph reaching past its advance.
    if (x + unkerned + slack * length + 2.0 * advances.widest < 0.0) {
        return {};
    }
    const double shown = std::max(std::ceil((width - x) / (advances.narrowest - slack)) + 2.0, 0.0);
    return shown < length ? text.substr(0, static_cast<std::size_t>(shown)) : text;
}

} // namespace kelvo
