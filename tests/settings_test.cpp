#include "chart/settings.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvo {
namespace {

struct ScaleCase {
    const char* typed;
    std::int32_t scale;
    const char* shown;
};

class ReadScalesTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ReadScalesTest, EachBoxGivesItsScaleAndShowsIt) {
    const ScaleCase& c = GetParam();
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "Th" : "Tv");
        Workspace ws;
        SetDefaults(ws);
        ws.hScale = 99;
        ws.vScale = 99;
        (horizontal ? ws.Th : ws.Tv) = c.typed;
        ReadScales(ws);
        EXPECT_EQ(horizontal ? ws.hScale : ws.vScale, c.scale);
        EXPECT_EQ(horizontal ? ws.Th : ws.Tv, c.shown);
        // The other box holds "5" and is read as well.
        EXPECT_EQ(horizontal ? ws.vScale : ws.hScale, 5);
        EXPECT_EQ(horizontal ? ws.Tv : ws.Th, "5");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ReadScalesTest,
    testing::Values(
        // Unusable texts fall back to 5.
        ScaleCase{"", 5, "5"}, ScaleCase{"0.7", 5, "5"}, ScaleCase{"-3", 5, "5"},
        ScaleCase{"abc", 5, "5"}, ScaleCase{"0", 5, "5"}, ScaleCase{"0.99", 5, "5"},
        ScaleCase{"-", 5, "5"}, ScaleCase{",5", 5, "5"},
        // Usable ones are rounded half to even, and the box shows the integer alone.
        ScaleCase{"1", 1, "1"}, ScaleCase{"1.4", 1, "1"}, ScaleCase{"1.5", 2, "2"},
        ScaleCase{"2.5", 2, "2"}, ScaleCase{"3.5", 4, "4"}, ScaleCase{"7 px", 7, "7"},
        ScaleCase{" 1 2 ", 12, "12"}, ScaleCase{"+8", 8, "8"}, ScaleCase{"1,5", 1, "1"},
        ScaleCase{"1E2", 100, "100"}, ScaleCase{"007", 7, "7"},
        // Beyond 32 bits the scale stays at the largest value.
        ScaleCase{"2147483647", 2147483647, "2147483647"},
        ScaleCase{"2147483647.4", 2147483647, "2147483647"},
        ScaleCase{"2147483647.5", 2147483647, "2147483647"},
        ScaleCase{"1E20", 2147483647, "2147483647"}, ScaleCase{"1E400", 2147483647, "2147483647"}));

TEST(ReadScales, BothBoxesAreIndependent) {
    Workspace ws;
    SetDefaults(ws);
    ws.Th = "abc";
    ws.Tv = "9.5";
    ReadScales(ws);
    EXPECT_EQ(ws.hScale, 5);
    EXPECT_EQ(ws.Th, "5");
    EXPECT_EQ(ws.vScale, 10);
    EXPECT_EQ(ws.Tv, "10");
}

TEST(ReadFontSize, RepairsOnlyAnUnusableText) {
    const struct {
        const char* typed;
        double size;
        const char* shown;
    } cases[] = {
        {"", 8, "8"},      {"0.5", 8, "8"},        {"0", 8, "8"},       {"abc", 8, "8"},
        {"-12", 8, "8"},   {"0.99", 8, "8"},       {"8.5", 8.5, "8.5"}, {"200", 200, "200"},
        {"1", 1, "1"},     {"12 pt", 12, "12 pt"}, {" 12", 12, " 12"},  {"1E1", 10, "1E1"},
        {"8,5", 8, "8,5"}, {"3E38", 3e38, "3E38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Workspace ws;
        SetDefaults(ws);
        ws.T_font = c.typed;
        EXPECT_EQ(ReadFontSize(ws), c.size);
        EXPECT_EQ(ws.T_font, c.shown);
    }
}

TEST(IsLogAxis, OnlyTheExactCaption) {
    const struct {
        const char* caption;
        bool log;
    } cases[] = {
        {"log", true},   {"linear", false}, {"Log", false},         {"LOG", false}, {" log", false},
        {"log ", false}, {"", false},       {"logarithmic", false}, {"lo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Workspace ws;
        ws.L_h_log = c.caption;
        EXPECT_EQ(IsLogAxis(ws), c.log);
    }
}

TEST(IsLogAxis, LinearAtConstruction) {
    Workspace ws;
    SetDefaults(ws);
    EXPECT_FALSE(IsLogAxis(ws));
}

TEST(LineColour, ThePaletteEntryOfTheChosenButton) {
    Workspace ws;
    SetDefaults(ws);
    EXPECT_EQ(LineColour(ws), 0x00EE5555U); // chosen at start-up

    ws.palette = {0x00000001, 0x00000002, 0x00000003, 0x00000004,
                  0x00000005, 0x00000006, 0x00000007};
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        ws.Option_colour = index;
        EXPECT_EQ(LineColour(ws), static_cast<Colour>(index + 1));
    }
}

TEST(LineColour, BlackWhenNoButtonIsChosen) {
    Workspace ws;
    SetDefaults(ws);
    ws.Option_colour = 0;
    EXPECT_EQ(LineColour(ws), 0x00000000U);
    for (const int none : {-1, 7, 100, -2147483647}) {
        SCOPED_TRACE(none);
        ws.Option_colour = none;
        EXPECT_EQ(LineColour(ws), 0x00000000U);
    }
}

} // namespace
} // namespace kelvo
