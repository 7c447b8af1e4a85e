#pragma once

#include <string>
#include <string_view>

namespace kelvo {

/// Line break inside every text the program keeps or builds.
inline constexpr std::string_view kLineBreak = "\r\n";

/// True for the capitals "A" to "Z" (codes 65 to 90); no byte outside ASCII is one.
constexpr bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

/// True for the digits "0" to "9".
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// True for the letters "A" to "Z" and "a" to "z".
constexpr bool IsAsciiLetter(char c) {
    return IsCapital(c) || (c >= 'a' && c <= 'z');
}

/// True for the blanks that part fields: the space and the tab.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// text without the blanks at its start and end.
std::string_view TrimBlanks(std::string_view text);

/// The text with A to Z turned into a to z; every other byte is kept as it is.
std::string LowerCaseAscii(std::string_view text);

/// True when text ends in ending, the letters A to Z matched in either case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

/// The text with a to z turned into A to Z; every other byte, UTF-8 included, is kept as it is.
std::string UpperCaseAscii(std::string_view text);

} // namespace kelvo
