#include "model/residues.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

struct SlotCase {
    std::string_view text;
    std::int32_t slot;
};

TEST(Residue, EachOfTheTwentyLettersHasItsOwnSlot) {
    const SlotCase cases[] = {
        {"A", 1},  {"C", 2},  {"D", 3},  {"E", 4},  {"F", 5},  {"G", 6},  {"H", 7},
        {"I", 8},  {"K", 9},  {"L", 10}, {"M", 11}, {"N", 12}, {"P", 13}, {"Q", 14},
        {"R", 15}, {"S", 16}, {"T", 17}, {"V", 18}, {"W", 19}, {"Y", 20},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(ResidueIndex(c.text), c.slot);
        EXPECT_EQ(ResidueSlot(c.text.front()), c.slot);
    }
}

TEST(Residue, EveryOtherTextIsSlotZero) {
    const std::string_view texts[] = {
        "",
        "B",
        "J",
        "O",
        "U",
        "X",
        "Z",
        "a",
        "k",
        "y",
        "1",
        ":",
        " ",
        "-",
        "@",
        "[",
        "AA",
        "AC",
        "A ",
        " A",
        "KE",
        "A:2",
        // 'A' + 0x80 and a NUL after a letter: neither is the letter itself.
        "\xC1",
        "\x80",
        "\xFF",
        "A\0"sv,
        "\0A"sv,
        "\0"sv,
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(ResidueIndex(text), 0);
    }
}

TEST(Residue, NoByteOutsideTheTwentyLettersHasASlot) {
    const std::string_view letters = "ACDEFGHIKLMNPQRSTVWY";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        if (letters.find(c) != std::string_view::npos) {
            continue;
        }
        SCOPED_TRACE(code);
        EXPECT_EQ(ResidueIndex(std::string_view(&c, 1)), 0);
        EXPECT_EQ(ResidueSlot(c), 0);
    }
}

TEST(Residue, ComparesOnlyTheGivenView) {
    const std::string_view letters = "KE";
    EXPECT_EQ(ResidueIndex(letters.substr(0, 1)), 9);
    EXPECT_EQ(ResidueIndex(letters.substr(1, 1)), 4);
}

} // namespace
} // namespace kelvo
