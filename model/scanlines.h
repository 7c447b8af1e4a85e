#pragma once

#include <cstring>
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
    const bool capital = c >= 'A' && c <= 'Z';
    return filter == LineFilter::Letter ? capital : capital || (c >= '-' && c <= ':');
}

/// Copies the characters of text that pass the filter, in their order, into buffer (grown to
/// hold text whenever it is shorter) and returns a view of them.
std::string_view FilterInto(std::string_view text, LineFilter filter, std::string& buffer);

/// Walks text line by line and calls visit(std::string_view) once for each line, in order, with
/// the characters of that line that pass the filter. A line ends at a CR or at the end of the
/// text; the one character after a CR is skipped whatever it is; the first line is always
/// visited (an empty text gives one empty line), and after a line break a remainder of fewer
/// than two characters ends the walk without a visit. The view is valid only during the call.
template <class Visitor> void ScanLines(std::string_view text, LineFilter filter, Visitor&& visit) {
    std::string buffer;
    std::string_view remainder = text;
    for (;;) {
        const void* found =
            remainder.empty() ? nullptr : std::memchr(remainder.data(), '\r', remainder.size());
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - remainder.data())
                  : remainder.size();
        visit(FilterInto(remainder.substr(0, end), filter, buffer));
        // The walk ends when the line reached the last character, or at a CR that is the last.
        if (end + 1 >= remainder.size()) {
            return;
        }
        remainder.remove_prefix(end + 2); // the line, its CR and the one character after it
        if (remainder.size() < 2) {
            return;
        }
    }
}

} // namespace kelvo
