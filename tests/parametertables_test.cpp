/*
 * Feeds small retention and restriction texts to the two parsers and compares single table slots
 * with values worked out by hand, then adds up peptides over the parsed tables. Text becomes
 * lines, a line becomes a letter and two numbers, the letter picks a slot, and the sums later look
 * up that slot for every character of a peptide. The two parsers write separate halves of one
 * table object, so several cases fill it with marks first to see what a parse clears and what it
 * leaves. Float results are mostly compared exactly, because rounding and clamping are part of
 * what is pinned here.
 */
#include "model/parametertables.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

// The limits at which restriction numbers are held instead of wrapping round.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
// Retention values and peptide sums are held at plus or minus this value, so neither turns into
// infinity.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Slots of the letters the cases below use.
constexpr std::size_t kSlot0 = 0;
// Slots count the twenty residue letters in alphabetical order from 1. B and J have no slot, so K
// is 9, after A, C, D, E, F, G, H and I.
constexpr std::size_t kA = 1;
constexpr std::size_t kC = 2;
constexpr std::size_t kD = 3;
constexpr std::size_t kE = 4;
constexpr std::size_t kK = 9;
constexpr std::size_t kM = 11;
constexpr std::size_t kP = 13;
constexpr std::size_t kR = 15;
constexpr std::size_t kY = 20;

// Starts from a new table for each text, so nothing from an earlier case can show up in the slots
// being checked.
ParameterTables Retention(std::string_view text) {
    ParameterTables tables;
    ParseRetentionText(text, tables);
    return tables;
}

// The counterpart for cut sites: only the two cut tables are filled, and the retention and
// vertical values keep their starting zeros.
ParameterTables Restriction(std::string_view text) {
    ParameterTables tables;
    ParseRestrictionText(text, tables);
    return tables;
}

TEST(ParameterTables, StartAllZero) {
    ExpectAllTablesZero(ParameterTables{});
}

TEST(ParameterTables, DefaultRetentionTextFillsTheTwentySlots) {
    struct Row {
        std::size_t slot;
        float retention;
        float vertical;
    };
    const Row rows[] = {
        {1, 2.21F, 1.00F},  {2, 2.62F, 1.11F},  {3, -2.61F, 1.22F}, {4, -1.30F, 1.33F},
        {5, 9.02F, 1.44F},  {6, -0.21F, 1.55F}, {7, 2.23F, 1.66F},  {8, 8.32F, 1.77F},
        {9, -0.22F, 1.88F}, {10, 9.01F, 1.99F}, {11, 6.00F, 1.00F}, {12, -0.80F, 1.11F},
        {13, 2.21F, 1.22F}, {14, 0.02F, 1.33F}, {15, 0.92F, 1.44F}, {16, -0.51F, 1.55F},
        {17, 0.32F, 1.66F}, {18, 5.71F, 1.77F}, {19, 9.51F, 1.88F}, {20, 4.60F, 1.99F},
    };
    // Starts from nonzero marks, so a slot the parser failed to write would show its mark instead
    // of passing as 0.
    ParameterTables tables = MarkedTables();
    ParseRetentionText(kTypedRetentionText, tables);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(tables.retention[row.slot], row.retention);
        EXPECT_EQ(tables.vertical[row.slot], row.vertical);
    }
    EXPECT_EQ(tables.retention[kSlot0], 0.0F);
    EXPECT_EQ(tables.vertical[kSlot0], 0.0F);
    // Y at 20 is the last residue letter. No line can name a slot beyond it, yet the parse has to
    // clear those slots too.
    for (std::size_t slot = 21; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tables.retention[slot], 0.0F);
        EXPECT_EQ(tables.vertical[slot], 0.0F);
    }
}

TEST(ParameterTables, DefaultRestrictionTextMakesKAndRSites) {
    ParameterTables tables = MarkedTables();
    ParseRestrictionText("K:0:1\r\nR:0:1", tables);
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tables.nTermCut[slot], 0);
        // K and R cut on the C-terminal side only. Every other slot must have lost its mark and
        // read 0, slot 0 included.
        EXPECT_EQ(tables.cTermCut[slot], slot == kK || slot == kR ? 1 : 0);
    }
}

TEST(ParameterTables, RetentionParseLeavesTheCutTablesAlone) {
    ParameterTables tables = MarkedTables();
    ParseRetentionText("A:1:2", tables);
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        // -9 and -10 are the marks of the two cut tables. They must survive, since a new retention
        // text may not erase the sites already parsed.
        EXPECT_EQ(tables.nTermCut[slot], -9);
        EXPECT_EQ(tables.cTermCut[slot], -10);
    }
}

TEST(ParameterTables, RestrictionParseLeavesRetentionAndVerticalAlone) {
    ParameterTables tables = MarkedTables();
    ParseRestrictionText("K:0:1", tables);
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        // The same independence the other way round: -7 and -8 are the marks of the retention and
        // vertical tables.
        EXPECT_EQ(tables.retention[slot], -7.0F);
        EXPECT_EQ(tables.vertical[slot], -8.0F);
    }
}

TEST(ParameterTables, EachParseForgetsEverythingOfTheLastOne) {
    ParameterTables tables;
    ParseRetentionText(kTypedRetentionText, tables);
    // The X line puts 3 and 4 into slot 0, so the second restriction parse has to clear that slot
    // as well as K and R.
    ParseRestrictionText("K:0:1\r\nR:0:1\r\nX:3:4", tables);
    ParseRetentionText("C:5:6", tables);
    ParseRestrictionText("D:1:0", tables);
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tables.retention[slot], slot == kC ? 5.0F : 0.0F);
        EXPECT_EQ(tables.vertical[slot], slot == kC ? 6.0F : 0.0F);
        EXPECT_EQ(tables.nTermCut[slot], slot == kD ? 1 : 0);
        EXPECT_EQ(tables.cTermCut[slot], 0);
    }
}

// One retention text and the values it must leave in a few slots.
struct RetentionCase {
    const char* what;
    std::string_view text;
    // A case looks at one slot only, so a text that affects two letters appears twice in the
    // lists, once for each slot.
    std::size_t slot;
    float retention;
    float vertical;
};

// Parses each case's text alone and checks the two values of its slot.
template <std::size_t N> void ExpectRetentionCases(const RetentionCase (&cases)[N]) {
    for (const RetentionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ParameterTables tables = Retention(c.text);
        EXPECT_EQ(tables.retention[c.slot], c.retention);
        EXPECT_EQ(tables.vertical[c.slot], c.vertical);
    }
}

// A carriage return ends a line and the character after it is skipped, whatever it is. In
// "A:1:1\rC:2:2" that character is the C, which leaves ":2:2" with an empty letter part, so the 2s
// go to slot 0. A line feed alone ends nothing: the second number's text then runs on as "1C",
// reads as 1, and what follows the next colon is ignored.
TEST(ParameterTables, RetentionLinesSplitAtTheirColons) {
    // Characters outside the accepted set are removed before numbers are read, so they join what
    // stood on either side: "2,21" becomes 221 and "1e2" becomes 12. Accepted characters that do
    // not fit a number end it instead: "1/2" reads as 1, "2X" as 2, and "Y3" as 0 because no digit
    // comes first. With a single colon, the one number serves as both values.
    const RetentionCase cases[] = {
        {"two numbers", "A:2.21:1.00", kA, 2.21F, 1.00F},
        {"one colon gives both the same number", "C:3", kC, 3.0F, 3.0F},
        {"exponent", "A:1E1:2", kA, 10.0F, 2.0F},
        {"text after a third colon is ignored", "A:1:2:3", kA, 1.0F, 2.0F},
        {"empty parts read 0", "A::", kA, 0.0F, 0.0F},
        {"empty first part", "A::5", kA, 0.0F, 5.0F},
        {"nothing after the colon", "A:", kA, 0.0F, 0.0F},
        {"blanks vanish", "A : 2.21 : 1.00", kA, 2.21F, 1.00F},
        {"commas vanish", "A:2,21:1,00", kA, 221.0F, 100.0F},
        {"plus vanishes, minus and point stay", "A:+-.5:-+3", kA, -0.5F, -3.0F},
        {"slash ends a number", "A:1/2:3/4", kA, 1.0F, 3.0F},
        // The filter drops the lower-case "e" before the number is read.
        {"lower-case exponent marker", "A:1e2:1", kA, 12.0F, 1.0F},
        {"letters stop a number", "A:2X:Y3", kA, 2.0F, 0.0F},
        {"second number read from the first part's text", "M:6.00", kM, 6.0F, 6.0F},
        {"line feeds alone do not end a line", "A:1:1\nC:2:2", kA, 1.0F, 1.0F},
        {"line feeds alone: the second letter gets nothing", "A:1:1\nC:2:2", kC, 0.0F, 0.0F},
        {"carriage return alone eats the next letter", "A:1:1\rC:2:2", kSlot0, 2.0F, 2.0F},
        {"carriage return alone: the eaten letter gets nothing", "A:1:1\rC:2:2", kC, 0.0F, 0.0F},
        {"later line for the same letter wins", "A:1:2\r\nC:7:7\r\nA:3:4", kA, 3.0F, 4.0F},
        {"earlier line survives a later other letter", "A:1:2\r\nC:7:7\r\nA:3:4", kC, 7.0F, 7.0F},
        {"last line after CR LF is read", "A:1:2\r\nY:5:6", kY, 5.0F, 6.0F},
        {"trailing line break changes nothing", "A:1:2\r\n", kA, 1.0F, 2.0F},
    };
    ExpectRetentionCases(cases);
}

// The letter part is judged after filtering and must be exactly one residue letter. "A " shrinks
// to "A" and reaches its slot, "a" shrinks to nothing, and "AC" stays two characters long, so both
// of these go to slot 0. All such lines share that slot, and the last one overwrites the others.
TEST(ParameterTables, UnrecognisedLetterPartsLandInSlotZero) {
    const RetentionCase cases[] = {
        {"X", "X:1.5:0.5", kSlot0, 1.5F, 0.5F},
        {"B", "B:1:2", kSlot0, 1.0F, 2.0F},
        {"empty letter part", ":4:5", kSlot0, 4.0F, 5.0F},
        {"lower-case letter is dropped", "a:4:5", kSlot0, 4.0F, 5.0F},
        {"lower-case letter does not reach A", "a:4:5", kA, 0.0F, 0.0F},
        {"two letters", "AC:4:5", kSlot0, 4.0F, 5.0F},
        {"two letters reach neither", "AC:4:5", kA, 0.0F, 0.0F},
        {"digit", "1:4:5", kSlot0, 4.0F, 5.0F},
        {"letter and blank", "A :4:5", kA, 4.0F, 5.0F},
        {"non-ASCII byte is dropped", "\xC1:4:5", kSlot0, 4.0F, 5.0F},
        {"last unrecognised line wins", "X:1:1\r\nAA:2:2\r\nZ:3:3", kSlot0, 3.0F, 3.0F},
    };
    ExpectRetentionCases(cases);
}

TEST(ParameterTables, LinesWithoutColonChangeNoSlot) {
    // Each text first gives A and slot 0 values, then holds lines without a colon after
    // filtering; those lines are skipped and the values stay.
    const std::string_view texts[] = {
        "A:1:2\r\nX:3:4\r\n\r\n",           // ends in two line breaks: one empty line
        "A:1:2\r\n\r\nX:3:4\r\n\r\n\r\nAB", // empty lines in the middle
        "A:1:2\r\nX:3:4\r\n12.5",           // a number without a letter part
        "A:1:2\r\nX:3:4\r\nA",              // a single character after a line break
        "A:1:2\r\nX:3:4\r\nA 7\r\nX 9",     // letter and number with no colon
        "A:1:2\r\nX:3:4\r\nhello;world",    // nothing passes the filter
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        const ParameterTables retention = Retention(text);
        EXPECT_EQ(retention.retention[kA], 1.0F);
        EXPECT_EQ(retention.vertical[kA], 2.0F);
        EXPECT_EQ(retention.retention[kSlot0], 3.0F);
        EXPECT_EQ(retention.vertical[kSlot0], 4.0F);
        // The same text goes through the other parser, because both must skip lines without a
        // colon in the same way. The numbers are whole, so they come back unchanged as integers.
        const ParameterTables restriction = Restriction(text);
        EXPECT_EQ(restriction.nTermCut[kA], 1);
        EXPECT_EQ(restriction.cTermCut[kA], 2);
        EXPECT_EQ(restriction.nTermCut[kSlot0], 3);
        EXPECT_EQ(restriction.cTermCut[kSlot0], 4);
    }
}

TEST(ParameterTables, RetentionValuesBeyondFloatRangeAreHeldAtTheLargestFloat) {
    // 1E39 is beyond float but within double, while 1E999999 is beyond both, and each must end at
    // the same limit. 1E-50 is smaller than the smallest float above zero and becomes 0. The
    // comparison also accepts a negative zero.
    const ParameterTables tables = Retention("A:1E39:-1E39\r\nC:1E308:-1E999999\r\nD:1E-50:-1E-50");
    EXPECT_EQ(tables.retention[kA], kFloatMax);
    EXPECT_EQ(tables.vertical[kA], -kFloatMax);
    EXPECT_EQ(tables.retention[kC], kFloatMax);
    EXPECT_EQ(tables.vertical[kC], -kFloatMax);
    EXPECT_EQ(tables.retention[kD], 0.0F);
    EXPECT_EQ(tables.vertical[kD], 0.0F);
}

TEST(ParameterTables, RetentionValuesAreTheNearestFloat) {
    // 16777217 lies halfway between two floats and goes to the even one; 0.1 has no exact
    // float and must be the nearest, as the compiler rounds the literal.
    const ParameterTables tables = Retention("A:16777217:16777219\r\nC:0.1:-0.22");
    EXPECT_EQ(tables.retention[kA], 16777216.0F);
    // Above 2^24 floats lie 2 apart, so 16777219 is halfway between 16777218 and 16777220 and goes
    // to the one with the even significand, here the upper one.
    EXPECT_EQ(tables.vertical[kA], 16777220.0F);
    EXPECT_EQ(tables.retention[kC], 0.1F);
    EXPECT_EQ(tables.vertical[kC], -0.22F);
}

TEST(ParameterTables, RestrictionNumbersRoundHalfToEvenAndClamp) {
    struct Case {
        std::string_view number;
        std::int32_t expected;
    };
    // Rounding comes before clamping. 2147483646.5 goes to the even neighbour 2147483646 and still
    // fits, while 2147483647.5 rounds up to 2147483648 and is then held at the maximum. The first
    // of these also needs more precision than a float has, since floats of that size lie 128
    // apart.
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"0.5", 0},
        {"0.6", 1},
        {"1.5", 2},
        {"2.5", 2},
        {"-0.5", 0},
        {"-1.5", -2},
        {"-0.6", -1},
        {"1E1", 10},
        {"2147483646.5", 2147483646},
        {"2147483647.5", kIntMax},
        {"1E300", kIntMax},
        {"1E999999", kIntMax},
        {"-2147483648.5", kIntMin},
        {"-1E300", kIntMin},
        {"1,5", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number));
        // The number stands in both places, so one line checks the rounding of both cut tables.
        const std::string line = "K:" + std::string(c.number) + ":" + std::string(c.number);
        const ParameterTables tables = Restriction(line);
        EXPECT_EQ(tables.nTermCut[kK], c.expected);
        EXPECT_EQ(tables.cTermCut[kK], c.expected);
    }
}

TEST(ParameterTables, RestrictionLinesStoreFirstNumberAsNTermAndSecondAsCTerm) {
    struct Case {
        const char* what;
        std::string_view text;
        std::size_t slot;
        std::int32_t nTerm;
        std::int32_t cTerm;
    };
    // Stored values are plain integers, not flags: 3, 4 and -3 are kept as they are. A later line
    // replaces both numbers of its letter, so "R:5:5" followed by "R:0:2" leaves 0 and 2, with
    // nothing kept or added from the first.
    const Case cases[] = {
        {"order of the numbers", "K:3:4", kK, 3, 4},
        {"one colon gives both", "K:1", kK, 1, 1},
        {"half is no site", "K:0:0.5", kK, 0, 0},
        {"a bit more than half is", "K:0:0.6", kK, 0, 1},
        {"lower-case letter goes to slot 0", "k:0:1", kSlot0, 0, 1},
        {"lower-case letter does not reach K", "k:0:1", kK, 0, 0},
        {"unrecognised letter", "X:1:0", kSlot0, 1, 0},
        {"later line wins", "R:5:5\r\nR:0:2", kR, 0, 2},
        {"negative value", "E:-3:0", kE, -3, 0},
        {"second line after CR LF", "K:0:1\r\nP:2:0", kP, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParameterTables tables = Restriction(c.text);
        EXPECT_EQ(tables.nTermCut[c.slot], c.nTerm);
        EXPECT_EQ(tables.cTermCut[c.slot], c.cTerm);
    }
}

// The retention text set at start-up, parsed once for all the score cases.
class PeptideScores : public testing::Test {
  protected:
    // Googletest builds a new fixture and calls SetUp before each TEST_F, so a test that changed
    // the tables would not affect the next.
    void SetUp() override { ParseRetentionText(kTypedRetentionText, tables); }
    ParameterTables tables;
};

TEST_F(PeptideScores, WorkedPeptidesOfTheDefaultText) {
    // Each sum is rounded to float after every addition, from the first letter to the last.
    float ma = 0;
    // Separate additions in peptide order repeat the rounding steps of the code under test. One
    // decimal constant for the total could differ in the last bit and fail the exact comparison.
    ma += 6.00F;
    ma += 2.21F;
    float maV = 0;
    maV += 1.00F;
    maV += 1.00F;

    float k = 0;
    k += -0.22F;
    float kV = 0;
    kV += 1.88F;

    float rp = 0;
    rp += 0.92F;
    rp += 2.21F;
    float rpV = 0;
    rpV += 1.44F;
    rpV += 1.22F;

    float ke = 0;
    ke += -0.22F;
    ke += -1.30F;
    float keV = 0;
    keV += 1.88F;
    keV += 1.33F;

    float all = 0;
    all += 6.00F;
    all += 2.21F;
    all += -0.22F;
    all += 0.92F;
    all += 2.21F;
    all += -0.22F;
    all += -1.30F;
    float allV = 0;
    allV += 1.00F;
    allV += 1.00F;
    allV += 1.88F;
    allV += 1.44F;
    allV += 1.22F;
    allV += 1.88F;
    allV += 1.33F;

    struct Case {
        std::string_view peptide;
        float retention;
        float vertical;
        float retentionShown;
        float verticalShown;
    };
    const Case cases[] = {
        {"MA", ma, maV, 8.21F, 2.00F},        {"K", k, kV, -0.22F, 1.88F},
        {"RP", rp, rpV, 3.13F, 2.66F},        {"KE", ke, keV, -1.52F, 3.21F},
        {"MAKRPKE", all, allV, 9.60F, 9.75F}, {"", 0.0F, 0.0F, 0.0F, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peptide));
        EXPECT_EQ(SumRetention(tables, c.peptide), c.retention);
        EXPECT_EQ(SumVertical(tables, c.peptide), c.vertical);
        // The hand totals have two decimals, so half a unit of the last one is allowed. This
        // guards the stepwise sums themselves: for MAKRPKE, 6.00 + 2.21 - 0.22 + 0.92 + 2.21 -
        // 0.22 - 1.30 gives 9.60.
        EXPECT_NEAR(SumRetention(tables, c.peptide), c.retentionShown, 0.005F);
        EXPECT_NEAR(SumVertical(tables, c.peptide), c.verticalShown, 0.005F);
    }
}

TEST_F(PeptideScores, DefaultTextSetsNothingForUnrecognisedResidues) {
    // None of these six letters has a slot of its own, so they read slot 0, which stays 0 because
    // the default text has no line for it.
    EXPECT_EQ(SumRetention(tables, "BJOUXZ"), 0.0F);
    EXPECT_EQ(SumVertical(tables, "BJOUXZ"), 0.0F);
}

TEST(ParameterTables, UnrecognisedResiduesAddTheValuesOfSlotZero) {
    const ParameterTables tables = Retention("X:1.5:0.5\r\nA:2:1");
    struct Case {
        std::string_view peptide;
        float retention;
        float vertical;
    };
    // BJOUXZ reads slot 0 six times, giving 6 * 1.5 = 9 and 6 * 0.5 = 3; AXA gives 2 + 1.5 + 2 =
    // 5.5. The NUL case needs the sv suffix, as a plain literal would turn into an empty view and
    // sum to 0.
    const Case cases[] = {
        {"B", 1.5F, 0.5F},
        {"BJOUXZ", 9.0F, 3.0F},
        {"AXA", 5.5F, 2.5F},
        // Every character is looked up on its own: lower case, digits, NUL and non-ASCII
        // bytes all count as slot 0.
        {"a1", 3.0F, 1.0F},
        {"\0"sv, 1.5F, 0.5F},
        {"A\xC1", 3.5F, 1.5F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peptide));
        EXPECT_EQ(SumRetention(tables, c.peptide), c.retention);
        EXPECT_EQ(SumVertical(tables, c.peptide), c.vertical);
    }
}

TEST(ParameterTables, SumsRoundAfterEveryAdditionInTextOrder) {
    // A float has no room for 10^8 + 1, so adding the small values after the big one loses
    // them one by one, while adding them first keeps them.
    const ParameterTables tables = Retention("A:100000000:16777216\r\nC:1:1");
    // Floats near 10^8 lie 8 apart, so each added 1 rounds back to the same value. Eight of them
    // added first make 8, which is just enough to reach the next float.
    EXPECT_EQ(SumRetention(tables, "ACCCCCCCC"), 100000000.0F);
    EXPECT_EQ(SumRetention(tables, "CCCCCCCCA"), 100000008.0F);
    // 16777216 + 1 is a tie that goes back to the even 16777216, twice over. Starting with 1 + 1 =
    // 2 gives an exact 16777218.
    EXPECT_EQ(SumVertical(tables, "ACC"), 16777216.0F);
    EXPECT_EQ(SumVertical(tables, "CCA"), 16777218.0F);
}

TEST(ParameterTables, SumsSaturateAtTheLargestFloat) {
    const ParameterTables tables = Retention("A:3E38:-3E38\r\nD:-3E38:3E38\r\nC:1E39:1");
    struct Case {
        std::string_view peptide;
        float retention;
        float vertical;
    };
    // The limit applies after every addition, not once at the end. AAD reaches 6E38, is held at
    // about 3.4E38, and then drops to about 4E37; a running sum that had become infinite could not
    // come back down. The C value of 1E39 is already held when it is parsed.
    const Case cases[] = {
        {"AA", kFloatMax, -kFloatMax},
        {"AAAAAAAAAA", kFloatMax, -kFloatMax},
        {"DD", -kFloatMax, kFloatMax},
        {"AD", 0.0F, 0.0F},
        // Once held at the largest float, the sum goes on from there.
        {"AAD", kFloatMax - 3e38F, -kFloatMax + 3e38F},
        {"CC", kFloatMax, 2.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peptide));
        const float retention = SumRetention(tables, c.peptide);
        const float vertical = SumVertical(tables, c.peptide);
        EXPECT_EQ(retention, c.retention);
        EXPECT_EQ(vertical, c.vertical);
        EXPECT_TRUE(std::isfinite(retention));
        EXPECT_TRUE(std::isfinite(vertical));
    }
}

TEST(ParameterTables, SumTotalsMakesBothSumsInOneWalk) {
    // Each total on its own: rounded after every addition in text order, held at the largest
    // float, and slot 0 for every unrecognised character.
    const ParameterTables tables = Retention("A:100000000:3E38\r\nC:1:3E38\r\nX:0.5:-1");
    struct Case {
        std::string_view peptide;
        float retention;
        float vertical;
    };
    // The A and C retention values repeat the order test for single sums, so the joint walk must
    // round in the same way. Meanwhile the vertical total saturates from the second letter on,
    // which shows that holding one total does not disturb the other. In "Cb" the lower-case b
    // takes slot 0, giving 1 + 0.5 = 1.5.
    const Case cases[] = {
        {"", 0.0F, 0.0F},
        {"ACCCCCCCC", 100000000.0F, kFloatMax},
        {"CCCCCCCCA", 100000008.0F, kFloatMax},
        {"B", 0.5F, -1.0F},
        {"Cb", 1.5F, 3e38F - 1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peptide));
        const PeptideTotals totals = SumTotals(tables, c.peptide);
        EXPECT_EQ(totals.retention, c.retention);
        EXPECT_EQ(totals.vertical, c.vertical);
    }
}

} // namespace
} // namespace kelvo
