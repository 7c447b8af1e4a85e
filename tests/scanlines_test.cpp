#include "model/scanlines.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_view_literals;
using Lines = std::vector<std::string>;

// Every line the walk hands to its visitor, copied while the view is still valid.
Lines Visited(std::string_view text, LineFilter filter) {
    Lines lines;
    ScanLines(text, filter, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

struct WalkCase {
    const char* name;
    std::string_view text;
    LineFilter filter;
    Lines expected;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<WalkCase>& param) {
    return param.param.name;
}

class ScanLinesWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ScanLinesWalk, VisitsTheExpectedLines) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(Visited(c.text, c.filter), c.expected);
}

constexpr LineFilter kParameter = LineFilter::Parameter;
constexpr LineFilter kLetter = LineFilter::Letter;

// How lines end, what is skipped after a CR and when the walk stops.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ScanLinesWalk,
    testing::Values(
        WalkCase{"EmptyTextIsOneEmptyLine", "", kParameter, {""}},
        WalkCase{"SingleCharacterIsOneLine", "A", kParameter, {"A"}},
        WalkCase{"LoneCarriageReturnIsOneEmptyLine", "\r", kParameter, {""}},
        WalkCase{"LoneLineBreakIsOneEmptyLine", "\r\n", kParameter, {""}},
        WalkCase{"TwoLineBreaksAreTwoEmptyLines", "\r\n\r\n", kParameter, {"", ""}},
        WalkCase{"TwoParameterLines",
                 "A:2.21:1.00\r\nC:2.62:1.11",
                 kParameter,
                 {"A:2.21:1.00", "C:2.62:1.11"}},
        WalkCase{"TrailingLineBreakAddsNoLine", "A:1\r\nC:2\r\n", kParameter, {"A:1", "C:2"}},
        WalkCase{"TrailingCarriageReturnAddsNoLine", "A:1\r\nC:2\r", kParameter, {"A:1", "C:2"}},
        WalkCase{"DoubleTrailingLineBreakAddsOneEmptyLine",
                 "A:1\r\nC:2\r\n\r\n",
                 kParameter,
                 {"A:1", "C:2", ""}},
        WalkCase{"LastLineOfOneCharacterIsNeverVisited", "A:1\r\nC", kParameter, {"A:1"}},
        WalkCase{"LastLineOfTwoCharactersIsVisited", "A:1\r\nCD", kParameter, {"A:1", "CD"}},
        WalkCase{"OneCharacterAfterAnEmptyLineIsNotVisited", "A\r\n\r\nB", kParameter, {"A", ""}},
        WalkCase{
            "BlankLineInTheMiddleIsVisitedEmpty", "A:1\r\n\r\nC:2", kParameter, {"A:1", "", "C:2"}},
        WalkCase{"LineOfDroppedCharactersIsVisitedEmpty",
                 "A:1\r\n  \t,\r\nC:2",
                 kParameter,
                 {"A:1", "", "C:2"}},
        WalkCase{"LeadingLineBreakGivesAnEmptyFirstLine", "\r\nA:1", kParameter, {"", "A:1"}},
        WalkCase{"LineFeedAloneNeverEndsALine", "A:1\nC:2\nD:3", kParameter, {"A:1C:2D:3"}},
        WalkCase{"CarriageReturnAloneLosesTheNextFirstCharacter",
                 "A:1\rC:2\rD:3",
                 kParameter,
                 {"A:1", ":2", ":3"}},
        WalkCase{
            "LeadingCarriageReturnAloneLosesTheFirstCharacter", "\rABC", kParameter, {"", "BC"}},
        WalkCase{"SkipsOneCharacterAfterCarriageReturnEvenAnotherCarriageReturn",
                 "A\r\r\nBC",
                 kParameter,
                 {"A", "BC"}},
        WalkCase{
            "SkippedCharacterAfterCarriageReturnCanBeALetter", "A\rXYZ", kParameter, {"A", "YZ"}},
        WalkCase{"OneCharacterAfterCarriageReturnAloneIsTheEnd", "A\rB", kParameter, {"A"}},
        WalkCase{"NulDoesNotEndTheLineOrTheText", "A\0B\r\nC\0D"sv, kParameter, {"AB", "CD"}},
        WalkCase{"ByteWithCarriageReturnInItsLowBitsIsNoLineEnd",
                 "AB\x8D\x8A"
                 "CD",
                 kParameter,
                 {"ABCD"}},
        WalkCase{
            "NonAsciiLastCharacterAfterLineBreakIsNotVisited", "A\r\n\xC3", kParameter, {"A"}}),
    CaseName);

// A character after a CR is a whole UTF-8 character, as the boxes hand their texts over; a byte
// that begins no well-formed sequence is a character of its own.
INSTANTIATE_TEST_SUITE_P(
    Utf8, ScanLinesWalk,
    testing::Values(
        WalkCase{"LetterAfterCarriageReturnIsSkippedWhole", "MA\r\xC3\xA9K", kLetter, {"MA"}},
        WalkCase{"OneLetterLeftAfterALineBreakIsTheEnd", "MA\r\n\xC3\xA9", kLetter, {"MA"}},
        WalkCase{"ThreeAndFourByteLettersCountOnce",
                 "MA\r\xE2\x82\xACKE\r\xF0\x9F\x98\x80"
                 "RP\r\n\xE2\x82\xAC",
                 kLetter,
                 {"MA", "KE", "RP"}},
        WalkCase{"TwoLettersLeftAreWalked", "MA\r\n\xC3\xA9\xC3\xA9", kLetter, {"MA", ""}},
        WalkCase{"ContinuationByteAloneIsOneCharacter", "MA\r\xA9KE", kLetter, {"MA", "KE"}},
        WalkCase{"CutSequenceIsOneByteACharacter", "MA\r\xC3KE", kLetter, {"MA", "KE"}},
        WalkCase{"OverlongFormIsTwoCharacters", "MA\r\xC0\x80KE", kLetter, {"MA", "KE"}},
        WalkCase{"SurrogateIsThreeCharacters", "MA\r\xED\xA0\x80KE", kLetter, {"MA", "KE"}}),
    CaseName);

TEST(CharacterLength, CountsWholeWellFormedSequences) {
    struct Case {
        std::string_view text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 1},
        {"\r\n", 1},
        {"\xC3\xA9", 2}, // é
        {"\xC3\xA9K", 2},
        {"\xE2\x82\xAC", 3},     // €
        {"\xF0\x9F\x98\x80", 4}, // U+1F600
        {"\xF4\x8F\xBF\xBF", 4}, // U+10FFFF, the last code
        {"\xC3", 1},             // cut short
        {"\xE2\x82", 1},
        {"\xA9", 1}, // a continuation byte alone
        {"\xC3K", 1},
        {"\xC1\xBF", 1},         // overlong
        {"\xE0\x9F\xBF", 1},     // overlong
        {"\xED\xA0\x80", 1},     // a surrogate
        {"\xF4\x90\x80\x80", 1}, // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 1},
        {"\xFF", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(CharacterLength(c.text), c.length);
    }
}

// Which characters of a line reach the visitor.
INSTANTIATE_TEST_SUITE_P(
    Filters, ScanLinesWalk,
    testing::Values(
        WalkCase{"ParameterFilterDropsLowerCaseAndBlanks",
                 "a : 2.21 : 1.00",
                 kParameter,
                 {":2.21:1.00"}},
        WalkCase{"ParameterFilterDropsCommas", "A:2,21:1,00", kParameter, {"A:221:100"}},
        WalkCase{"ParameterFilterDropsPlusAndKeepsMinusSlashAndPoint",
                 "A:+1/2:-.5",
                 kParameter,
                 {"A:1/2:-.5"}},
        WalkCase{"ParameterFilterDropsNonAsciiLookalikes",
                 "A\xC1:\xBA"
                 "1\xAD\xB1",
                 kParameter,
                 {"A:1"}},
        WalkCase{"LetterFilterVisitsPeptideList",
                 "MA\r\nK\r\nRP\r\nKE",
                 kLetter,
                 {"MA", "K", "RP", "KE"}},
        WalkCase{"LetterFilterNeverSeesASingleLetterLastLine", "MA\r\nK", kLetter, {"MA"}},
        WalkCase{"LetterFilterSeesEmptyFirstLineOfList", "\r\nKA\r\nR", kLetter, {"", "KA"}},
        WalkCase{"LetterFilterKeepsOnlyCapitals", "m1A-:Z.z [B]\xC2", kLetter, {"AZB"}},
        WalkCase{"LetterFilterDropsDigitsOfParameterLines",
                 "A:2.21:1.00\r\nK:0:1",
                 kLetter,
                 {"A", "K"}}),
    CaseName);

TEST(ScanLines, FiltersPassExactlyTheirCharacters) {
    const std::string_view parameterChars = "-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string_view letterChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(PassesFilter(c, LineFilter::Parameter),
                  parameterChars.find(c) != std::string_view::npos);
        EXPECT_EQ(PassesFilter(c, LineFilter::Letter),
                  letterChars.find(c) != std::string_view::npos);
    }
}

TEST(ScanLines, OneLineOfEveryByteKeepsOnlyThePassingOnesInOrder) {
    std::string everyByte;
    for (int code = 0; code < 256; ++code) {
        if (code != '\r') {
            everyByte.push_back(static_cast<char>(code));
        }
    }
    EXPECT_EQ(Visited(everyByte, LineFilter::Parameter),
              Lines{"-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
    EXPECT_EQ(Visited(everyByte, LineFilter::Letter), Lines{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
}

TEST(ScanLines, ReadsOnlyTheGivenView) {
    // The text goes on beyond the view; the walk must stop at the view's end.
    const std::string_view whole = "A\r\nBCDEF\r\nGH";
    EXPECT_EQ(Visited(whole.substr(0, 5), LineFilter::Parameter), (Lines{"A", "BC"}));
    EXPECT_EQ(Visited(whole.substr(0, 4), LineFilter::Parameter), (Lines{"A"}));
}

TEST(ScanLines, AcceptsAStatefulVisitorObject) {
    struct Counter {
        int lines = 0;
        std::size_t characters = 0;
        void operator()(std::string_view line) {
            ++lines;
            characters += line.size();
        }
    };
    Counter counter;
    ScanLines("AB\r\nC\r\nDEF", LineFilter::Letter, counter);
    EXPECT_EQ(counter.lines, 3);
    EXPECT_EQ(counter.characters, 6u);
}

TEST(ScanLines, ViewOfAnEarlierLineIsNotMixedIntoTheNext) {
    // A long line followed by a short one: the short one must not carry any of the long one.
    EXPECT_EQ(Visited("ABCDEFGHIJ\r\nK:1", LineFilter::Parameter), (Lines{"ABCDEFGHIJ", "K:1"}));
}

TEST(MeasureLine, FindsTheFirstCarriageReturnAndWhetherTheLineBeforeItPasses) {
    // Lines of every length around the sixteen bytes looked at together, with the CR and the
    // failing character on either side of those bounds.
    struct Case {
        std::string text;
        LineFilter filter;
        std::size_t length;
        bool passes;
    };
    const std::string letters(40, 'P');
    const Case cases[] = {
        {"", kLetter, 0, true},
        {"\r", kLetter, 0, true},
        {"\rx", kLetter, 0, true},
        {"AB", kLetter, 2, true},
        {"Ab", kLetter, 2, false},
        {"AB\rb", kLetter, 2, true},
        {"A:1\r\nB", kParameter, 3, true},
        {"A:1\r\nB", kLetter, 3, false},
        {"a:1", kParameter, 3, false},
        {letters.substr(0, 15) + "\r", kLetter, 15, true},
        {letters.substr(0, 16) + "\r", kLetter, 16, true},
        {letters.substr(0, 17) + "\r", kLetter, 17, true},
        {letters.substr(0, 16), kLetter, 16, true},
        {letters.substr(0, 33), kLetter, 33, true},
        {letters.substr(0, 20) + "\r" + letters.substr(0, 20), kLetter, 20, true},
        {letters.substr(0, 20) + "\r" + letters.substr(0, 9) + "\r", kLetter, 20, true},
        // A failing character in the first sixteen, in a later sixteen, in the tail, after the
        // CR (which leaves the line passing), and a NUL.
        {"PPPPPPPPPPPPPPP-" + letters, kLetter, 56, false},
        {letters.substr(0, 20) + "x" + letters.substr(0, 20), kLetter, 41, false},
        {letters.substr(0, 37) + "x", kLetter, 38, false},
        {letters.substr(0, 5) + "\r" + "x" + letters, kLetter, 5, true},
        {letters.substr(0, 18) + "\r" + "x" + letters, kLetter, 18, true},
        {letters.substr(0, 3) + std::string(1, '\0') + letters.substr(0, 30), kLetter, 34, false},
        {"A\x8D" + letters, kLetter, 42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const LineExtent extent = MeasureLine(c.text, c.filter);
        EXPECT_EQ(extent.length, c.length);
        EXPECT_EQ(extent.passes, c.passes);
    }
}

TEST(ScanLines, LongLinesKeepExactlyTheirPassingCharacters) {
    // Lines longer than sixteen bytes, some passing whole and some not, in one walk.
    const std::string text = std::string(20, 'A') + "\r\n" + std::string(18, 'B') + "c" +
                             std::string(18, 'D') + "\r\n" + std::string(33, 'E') + "\r\n" + "F-G";
    EXPECT_EQ(Visited(text, LineFilter::Letter),
              (Lines{std::string(20, 'A'), std::string(18, 'B') + std::string(18, 'D'),
                     std::string(33, 'E'), "FG"}));
}

} // namespace
} // namespace kelvo
