#pragma once

#include "model/asciitext.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

/// Which characters of a line reach the visitor of ScanLines.
enum class LineFilter {
    Parameter, ///< "-" "." "/" the digits, ":" and the capitals (codes 45 to 58 and 65 to 90)
    Letter,    ///< the capitals "A" to "Z" only (codes 65 to 90)
};

/// True when c passes the filter; no byte outside ASCII ever does.
constexpr bool PassesFilter(char c, LineFilter filter) {
    const bool capital = IsCapital(c);
    return filter == LineFilter::Letter ? capital : capital || (c >= '-' && c <= ':');
}

/// Copies the characters of text that pass the filter, in their order, into buffer (grown to
/// hold text whenever it is shorter) and returns a view of them.
std::string_view FilterInto(std::string_view text, LineFilter filter, std::string& buffer);

/// Where the line at the start of a text ends and whether all of it passes a filter.
struct LineExtent {
    std::size_t length = 0; ///< up to the first CR, or the whole text when it holds none
    bool passes = true;     ///< every character of the line passes the filter
};

/// The extent of the line at the start of text under filter.
LineExtent MeasureLine(std::string_view text, LineFilter filter);

/// The length in bytes of the character at the start of text: a whole, well-formed UTF-8
/// sequence of two to four bytes when one stands there, else one byte; 0 for the empty text.
std::size_t CharacterLength(std::string_view text);

/// Walks text line by line and calls visit(std::string_view) once for each line, in order, with
/// the characters of that line that pass the filter. A line ends at a CR or at the end of the
/// text; the one character after a CR is skipped whatever it is; the first line is always
/// visited (an empty text gives one empty line), and after a line break a remainder of fewer
/// than two characters ends the walk without a visit. Characters are counted as CharacterLength
/// finds them, so a UTF-8 letter such as "é" is one character, like any ASCII byte. The view is
/// valid only during the call.
template <class Visitor> void ScanLines(std::string_view text, LineFilter filter, Visitor&& visit) {
    std::string buffer;
    std::string_view remainder = text;
    for (;;) {
        const LineExtent line = MeasureLine(remainder, filter);
        const std::string_view whole = remainder.substr(0, line.length);
        // A line that passes whole, as every line of a peptide list does, is shown as it stands:
        // copying it would cost as much as the whole walk.
        visit(line.passes ? whole : FilterInto(whole, filter, buffer));
        // The walk ends when the line reached the last character, or at a CR that is the last.
        if (line.length + 1 >= remainder.size()) {
            return;
        }
        // The line, its CR and the one character after it.
        remainder.remove_prefix(line.length + 1);
        remainder.remove_prefix(CharacterLength(remainder));
        // Fewer than two characters left: none, or one alone.
        if (remainder.size() < 2 || CharacterLength(remainder) == remainder.size()) {
            return;
        }
    }
}

} // namespace kelvo
