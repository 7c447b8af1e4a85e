#include "calibration/measuredtable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvo {
namespace {

struct TableCase {
    const char* name;
    std::string text;
    std::vector<std::string> peptides;
    std::vector<double> times;
    std::size_t skipped;
    std::string unit;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableReads : public testing::TestWithParam<TableCase> {};

TEST_P(ParseMeasuredTableReads, PeptidesTimesAndSkippedRows) {
    const TableCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(c.text);
    std::vector<std::string> peptides;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        peptides.emplace_back(table.Peptide(i));
    }
    EXPECT_EQ(peptides, c.peptides);
    EXPECT_EQ(table.times, c.times);
    EXPECT_EQ(table.skipped, c.skipped);
    EXPECT_EQ(table.timeUnit, c.unit);
    EXPECT_EQ(table.error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ParseMeasuredTableReads,
    testing::Values(
        TableCase{"TabsWithAHeaderInAnyOrderAndCase",
                  "RT\tprotein\tSequence\n12.5\tP1\tPEPTIDEK\n-3\tP2\tGGR\n",
                  {"PEPTIDEK", "GGR"},
                  {12.5, -3},
                  0,
                  ""},
        TableCase{"AByteOrderMarkBeforeTheHeader",
                  "\xEF\xBB\xBFtime,peptide\n4,AAK\n",
                  {"AAK"},
                  {4},
                  0,
                  ""},
        TableCase{"CommasWithQuotesAndAUnit",
                  "\"peptide\",\"rt (min)\"\r\n\"AAK\",\"1.5e1\"\r\n\"CCK\",+2.25\r\n",
                  {"AAK", "CCK"},
                  {15, 2.25},
                  0,
                  "min"},
        TableCase{"BlanksWithATwoWordHeaderAndABracketedUnit",
                  "  peptide   retention time [s]\n  AAK   30\n\n  WWR 45.5  \n",
                  {"AAK", "WWR"},
                  {30, 45.5},
                  0,
                  "s"},
        TableCase{"NoHeaderTakesTheFirstTwoColumns",
                  "AAK\t10\textra\rWWR\t20\r",
                  {"AAK", "WWR"},
                  {10, 20},
                  0,
                  ""},
        // As a line of the peptide box: upper-cased, only A to Z kept; the letters of a mark
        // stay (O and X count as unknown letters, which add nothing by default).
        TableCase{"MarksAndLowerCaseAsThePeptideBoxScoresThem",
                  "sequence,time\nM(ox)pepk,1\n_A-K_,2\n",
                  {"MOXPEPK", "AK"},
                  {1, 2},
                  0,
                  ""},
        TableCase{"SkipsRowsWithoutANumberALetterOrAColumn",
                  "peptide\ttime\nAAK\tn/a\n123\t5\nWWR\n\t7\nGGK\t5,5\nAAK\t1\n",
                  {"AAK"},
                  {1},
                  5,
                  ""},
        TableCase{
            "AHeaderWithoutBothNamesIsARow", "peptide\tintensity\nAAK\t3\n", {"AAK"}, {3}, 1, ""}));

TEST(ParseMeasuredTable, NamesTheFirstLineWhoseTimeIsNotFinite) {
    for (const char* time : {"inf", "-inf", "nan", "1e999"}) {
        const MeasuredTable table =
            ParseMeasuredTable(std::string("peptide\trt\nAAK\t1\n\nWWR\t") + time + "\nGGK\tinf\n");
        EXPECT_EQ(table.error,
                  std::string("line 4: the time \"") + time + "\" is not a finite number");
    }
}

} // namespace
} // namespace kelvo
