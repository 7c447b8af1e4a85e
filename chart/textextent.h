#pragma once

#include <array>
#include <string_view>

namespace kelvo {

/// The advances, in pixels, of the printable ASCII characters (" " to "~") in one font.
struct AsciiAdvances {
    std::array<double, 95> of{}; ///< of[c − ' ']
    double narrowest = 0.0;
    double widest = 0.0;
};

/// The beginning of text that can show inside a canvas width pixels wide when the text starts
/// at x: empty when the whole text ends left of the canvas, without the characters that begin
/// beyond the right edge otherwise. Kerning is allowed to move each character by up to half the
/// narrowest advance. Text holding any character but printable ASCII is returned whole.
std::string_view VisibleText(std::string_view text, double x, int width,
                             const AsciiAdvances& advances);

} // namespace kelvo
