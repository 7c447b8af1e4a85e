#include "model/cleavage.h"
#include "model/digestion.h"
#include "model/parametertables.h"
#include "model/peptidelines.h"
#include "model/scanlines.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

constexpr float kFloatMax = std::numeric_limits<float>::max();

struct Line {
    std::string letters;
    PeptideTotals totals;
};

// What "draw chart" makes of the list "make peptide" gives: the lines its walk visits, each
// summed.
std::vector<Line> ByTheBox(const ParameterTables& tables, std::string_view text) {
    Workspace ws;
    ws.tables = tables;
    ws.T_seq = text;
    MakePeptides(ws);
    std::vector<Line> lines;
    ScanLines(ws.T_can, LineFilter::Letter, [&](std::string_view line) {
        lines.push_back({std::string(line), SumTotals(tables, line)});
    });
    return lines;
}

// The same from the marked-line cut: the visited lines, summed in windows of the given sizes in
// turn.
std::vector<Line> ByTheCut(const ParameterTables& tables, std::string_view text,
                           const std::vector<std::size_t>& windows) {
    PeptideLines cut;
    CleavageRule(tables, CleavageOptions{}).Split(text, cut);
    const std::size_t count = VisitedLineCount(cut);
    EXPECT_GE(cut.letters.size(), cut.starts.back() + PeptideLines::kPadding);
    std::vector<PeptideTotals> totals(count);
    const LineTotals summer(tables);
    for (std::size_t first = 0, w = 0; first < count; ++w) {
        const std::size_t size = std::min(windows[w % windows.size()], count - first);
        summer.Sum(cut, first, size, totals.data() + first);
        first += size;
    }
    std::vector<Line> lines;
    for (std::size_t k = 0; k < count; ++k) {
        std::string letters = cut.letters.substr(cut.starts[k], cut.starts[k + 1] - cut.starts[k]);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const bool marked = (static_cast<unsigned char>(letters[i]) & kSiteMark) != 0;
            EXPECT_EQ(marked, k > 0 && i == 0) << "line " << k << " letter " << i;
            letters[i] = static_cast<char>(static_cast<unsigned char>(letters[i]) & ~kSiteMark);
        }
        lines.push_back({letters, totals[k]});
    }
    return lines;
}

// Equal to the bit: a total of -0 is no total of 0.
void ExpectSameLines(const std::vector<Line>& expected, const std::vector<Line>& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "line " << k << " " << expected[k].letters);
        EXPECT_EQ(actual[k].letters, expected[k].letters);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[k].totals.retention),
                  std::bit_cast<std::uint32_t>(expected[k].totals.retention));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[k].totals.vertical),
                  std::bit_cast<std::uint32_t>(expected[k].totals.vertical));
    }
}

// K and R cut; A is 1/-0, K -0/2, R 0.5/-1, M a large value, W the largest float.
ParameterTables SmallTables() {
    ParameterTables tables;
    tables.cTermCut[Slot('K')] = 1;
    tables.nTermCut[Slot('R')] = 1;
    tables.retention[Slot('A')] = 1.0F;
    tables.vertical[Slot('A')] = -0.0F;
    tables.retention[Slot('K')] = -0.0F;
    tables.vertical[Slot('K')] = 2.0F;
    tables.retention[Slot('R')] = 0.5F;
    tables.vertical[Slot('R')] = -1.0F;
    tables.retention[Slot('M')] = 3e38F;
    tables.retention[Slot('W')] = kFloatMax;
    tables.vertical[Slot('W')] = -kFloatMax;
    return tables;
}

TEST(PeptideLines, CutAndSumAsTheChartReadsTheCutList) {
    struct Case {
        std::string_view name;
        std::string_view text;
    };
    const Case cases[] = {
        {"NoText", ""},
        {"NoLetters", "12 \r\n*"},
        {"OneLetter", "a"},
        {"OneSite", "K"},
        {"NoSite", "AAMA"},
        {"SiteFirst", "KAA"},
        {"SiteLast", "AAK"}, // the last line, one letter, is never visited
        {"SiteLastLong", "AAKA"},
        {"SitesInARow", "KKRKA"},
        {"CleanedAsCut", "a1k\xCB r\r\nA"}, // 0xCB is 'K' + 0x80: no letter at all
        {"NegativeZero", "AKKAA"},          // -0 + -0 stays -0, 0 + -0 is +0
        {"PastTheRange", "MMMAKMMAAWWAKWAM"},
        {"BackFromTheEnd", "WAWWAR"},
    };
    const std::vector<std::vector<std::size_t>> windows = {{1}, {2, 1}, {3}, {5, 4}, {1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Line> expected = ByTheBox(SmallTables(), c.text);
        for (const std::vector<std::size_t>& sizes : windows) {
            SCOPED_TRACE(testing::Message() << "windows from " << sizes.front());
            ExpectSameLines(expected, ByTheCut(SmallTables(), c.text, sizes));
        }
    }
}

TEST(PeptideLines, RandomTextsAndTablesGiveTheSameLinesAndTotals) {
    std::mt19937 rng(20050310);
    const auto below = [&](std::uint32_t bound) {
        return static_cast<std::uint32_t>(rng() % bound);
    };
    static constexpr float kValues[] = {0.0F,   -0.0F, 1.0F,   -2.5F,     0.1F,
                                        1e-30F, 3e38F, -3e38F, kFloatMax, -kFloatMax};
    constexpr auto kValueCount = static_cast<std::uint32_t>(std::size(kValues));
    for (int iteration = 0; iteration < 400; ++iteration) {
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);
        ParameterTables tables;
        for (std::size_t slot = 0; slot <= 20; ++slot) {
            const bool any = below(4) != 0;
            tables.retention[slot] = any ? kValues[below(kValueCount)]
                                         : static_cast<float>(below(2000)) / 100.0F - 10.0F;
            tables.vertical[slot] =
                any ? kValues[below(kValueCount)] : static_cast<float>(below(300)) / 100.0F;
            tables.cTermCut[slot] = below(8) == 0 ? 1 : 0;
            tables.nTermCut[slot] = below(12) == 0 ? -3 : 0;
        }
        std::string text;
        const std::uint32_t length = below(10) == 0 ? below(5000) : below(60);
        for (std::uint32_t i = 0; i < length; ++i) {
            switch (below(8)) {
            case 0:
                text += static_cast<char>(below(256));
                break;
            case 1:
                text += static_cast<char>('a' + below(26));
                break;
            default:
                text += static_cast<char>('A' + below(26));
            }
        }
        const std::vector<std::size_t> windows = {1 + below(9), 1 + below(200)};
        ExpectSameLines(ByTheBox(tables, text), ByTheCut(tables, text, windows));
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
    }
}

TEST(CleavageRule, SplitHoldsEveryLineOfATextOfManyBlocks) {
    // 100,000 repeats of "ake\n" are cut into the lines A, KEA, ..., KEA, KE, far more than one
    // block of text reserves room for at first; repeat 16,384 begins the second block of 64 kB.
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        text += "ake\n";
    }
    ParameterTables tables;
    tables.cTermCut[Slot('K')] = 1;
    PeptideLines lines;
    lines.letters = "OLD";
    lines.starts = {0, 1, 3};
    CleavageRule(tables, CleavageOptions{}).Split(text, lines);
    ASSERT_EQ(lines.LineCount(), 100'001U);
    EXPECT_EQ(lines.starts.back(), 300'000U);
    EXPECT_EQ(lines.letters.size(), 300'000U + PeptideLines::kPadding);
    const auto line = [&](std::size_t k) {
        return lines.letters.substr(lines.starts[k], lines.starts[k + 1] - lines.starts[k]);
    };
    const std::string marked = std::string(1, static_cast<char>('K' | kSiteMark));
    EXPECT_EQ(line(0), "A");
    for (std::size_t k :
         {std::size_t{1}, std::size_t{16'384}, std::size_t{16'385}, std::size_t{99'999}}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(line(k), marked + "EA");
    }
    EXPECT_EQ(line(100'000), marked + "E");
    EXPECT_EQ(VisitedLineCount(lines), 100'001U);
}

TEST(PeptideLines, WalkedAsTheChartWalksThePeptideBox) {
    // The lines "draw chart" draws a peak for, as its rendering tests list them.
    const struct {
        const char* box;
        std::vector<std::string> lines;
    } cases[] = {
        {"MA\r\nKW\r\n\r\nR\r\nP", {"MA", "KW", "", "R"}}, // never the last single letter
        {"GASK\r\nAVR\r\n", {"GASK", "AVR"}},
        {"\r\nMA", {"", "MA"}},
        {"AB 12 C", {"ABC"}},
        {"GA\nSK", {"GASK"}}, // LF alone is no line break
    };
    PeptideLines lines;
    lines.AddLine("OLD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        WalkLines(c.box, lines);
        std::vector<std::string> walked;
        for (std::size_t k = 0; k < lines.LineCount(); ++k) {
            walked.push_back(
                lines.letters.substr(lines.starts[k], lines.starts[k + 1] - lines.starts[k]));
        }
        EXPECT_EQ(walked, c.lines);
        EXPECT_EQ(lines.letters.size(), lines.starts.back() + PeptideLines::kPadding);
    }
}

TEST(PeptideLines, LinesAddedOneByOneAreLaidOutAsACut) {
    PeptideLines lines;
    lines.AddLine("MA");
    lines.AddLine("");
    lines.AddLine("KW");
    lines.Pad();
    EXPECT_EQ(lines.LineCount(), 3U);
    EXPECT_EQ(lines.starts, (std::vector<std::size_t>{0, 2, 2, 4}));
    EXPECT_EQ(lines.letters, "MAKW" + std::string(PeptideLines::kPadding, '\0'));
    lines.Clear();
    EXPECT_EQ(lines.LineCount(), 0U);
    EXPECT_EQ(lines.letters, "");
}

} // namespace
} // namespace kelvo
