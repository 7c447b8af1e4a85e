#include "chart/settings.h"

#include "model/leadingnumber.h"
#include "model/rounding.h"

#include <string>

namespace kelvo {

namespace {

std::int32_t ReadScale(std::string& box) {
    std::int32_t scale = kDefaultScale;
    if (!box.empty()) {
        if (const double n = LeadingNumber(box); n >= 1) {
            scale = RoundToInt32(n);
        }
    }
    box = std::to_string(scale);
    return scale;
}

} // namespace

void ReadScales(Workspace& ws) {
    ws.hScale = ReadScale(ws.Th);
    ws.vScale = ReadScale(ws.Tv);
}

double ReadFontSize(Workspace& ws) {
    if (ws.T_font.empty() || LeadingNumber(ws.T_font) < 1) {
        ws.T_font = kDefaultFontSize;
    }
    return LeadingNumber(ws.T_font);
}

bool IsLogAxis(const Workspace& ws) {
    return ws.L_h_log == kLogAxis;
}

Colour LineColour(const Workspace& ws) {
    if (ws.Option_colour < 0 || static_cast<std::size_t>(ws.Option_colour) >= ws.palette.size()) {
        return 0x00000000;
    }
    return ws.palette[static_cast<std::size_t>(ws.Option_colour)];
}

} // namespace kelvo
