#pragma once

#include <string_view>

namespace kelvo {

/// The number at the start of text: an optional sign, digits with at most one "." before or
/// among them, and an optional exponent of a capital "E", an optional sign and digits. Blanks,
/// tabs and line feeds anywhere are ignored; reading stops at the first character that does not
/// continue the number. "." is the decimal point in every locale. A text that does not begin
/// with a number gives 0; a number beyond the double range gives the largest finite double of
/// its sign, and one too small to represent gives 0.
double LeadingNumber(std::string_view text);

} // namespace kelvo
