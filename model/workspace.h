#pragma once

#include "model/parametertables.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvo {

/// A colour as 0x00BBGGRR: red in the low byte, blue in the third.
using Colour = std::uint32_t;

/// Number of colours the peak line can take.
inline constexpr std::size_t kPaletteSize = 7;

/// Caption of the axis toggle in each mode.
inline constexpr std::string_view kLinearAxis = "linear";
inline constexpr std::string_view kLogAxis = "log";

/// The whole working state behind the main window; each member mirrors the control of its name.
/// Texts break lines with CR LF.
struct Workspace {
    std::string T_rt;                 ///< retention parameter lines, "A:2.21:1.00"
    std::string T_rs;                 ///< restriction site lines, "K:0:1"
    std::string T_seq;                ///< the protein sequence
    std::string T_can;                ///< the peptide list, one peptide a line
    std::string Th;                   ///< horizontal scale as typed
    std::string Tv;                   ///< vertical scale as typed
    std::string T_font;               ///< label font size as typed, in points
    std::string L_seq_info;           ///< length and path of the last imported sequence
    std::string L_h_log{kLinearAxis}; ///< axis mode, "linear" or "log"
    int Option_colour = 0;            ///< index into palette of the peak line colour
    std::array<Colour, kPaletteSize> palette{};
    std::int32_t hScale = 0;  ///< pixels per retention unit
    std::int32_t vScale = 0;  ///< pixels per vertical unit
    std::int32_t xOffset = 0; ///< left margin of the chart in pixels
    ParameterTables tables;
};

/// The retention text set at start-up: twenty lines "A:2.21:1.00" .. "Y:4.60:1.99".
extern const std::string_view kDefaultRetentionText;

/// The restriction text set at start-up: K and R are sites.
extern const std::string_view kDefaultRestrictionText;

/// Fills the start-up texts and settings; leaves T_seq, T_can, L_seq_info, L_h_log and tables.
void SetDefaults(Workspace& ws);

} // namespace kelvo
