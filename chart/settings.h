#pragma once

#include "model/workspace.h"

namespace kelvo {

/// Scale used when a scale box is empty or reads below 1.
inline constexpr std::int32_t kDefaultScale = 5;

/// Font size text used when the font box is empty or reads below 1.
inline constexpr std::string_view kDefaultFontSize = "8";

/// Sets hScale from Th and vScale from Tv (the number rounded half to even, at most
/// 2147483647; 5 when empty or below 1) and writes each value back into its box.
void ReadScales(Workspace& ws);

/// The label font size in points read from T_font, which becomes "8" first when it is empty or
/// reads below 1; a usable text is left as typed.
double ReadFontSize(Workspace& ws);

/// True when L_h_log is exactly "log".
bool IsLogAxis(const Workspace& ws);

/// The palette colour of Option_colour; black when no button is chosen.
Colour LineColour(const Workspace& ws);

} // namespace kelvo
