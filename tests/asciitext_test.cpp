#include "model/asciitext.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

TEST(AsciiText, LineBreakIsCarriageReturnLineFeed) {
    EXPECT_EQ(kLineBreak, "\r\n"sv);
}

TEST(AsciiText, IsCapitalHoldsForExactlyTheTwentySixCapitals) {
    const std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(IsCapital(c), capitals.find(c) != std::string_view::npos);
    }
}

struct UpperCaseCase {
    std::string_view text;
    std::string_view expected;
};

TEST(AsciiText, UpperCaseMapsOnlyLowerCaseAsciiLetters) {
    const UpperCaseCase cases[] = {
        {"", ""},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"MaKrPkE", "MAKRPKE"},
        {"a:2.21:1.00\r\nk:0:1", "A:2.21:1.00\r\nK:0:1"},
        // Neighbours of the two letter ranges stay as they are.
        {"@[`{", "@[`{"},
        {"0123456789 \t-+.,:/*", "0123456789 \t-+.,:/*"},
        // UTF-8 "é" and "ß", and Latin-1 "á" (0xE1, 'a' + 0x80), are not letters here.
        {"\xC3\xA9\xC3\x9F", "\xC3\xA9\xC3\x9F"},
        {"\xE1m\xFF", "\xE1M\xFF"},
        // A NUL byte is kept and does not end the text.
        {"a\0b"sv, "A\0B"sv},
    };
    for (const UpperCaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(UpperCaseAscii(c.text), c.expected);
    }
}

TEST(AsciiText, UpperCaseReadsOnlyTheGivenView) {
    const std::string_view head = std::string_view("abcdef").substr(0, 3);
    EXPECT_EQ(UpperCaseAscii(head), "ABC");
}

} // namespace
} // namespace kelvo
