/*
 * Checks what ParseMeasuredTable makes of a text table: the rows it keeps, the peptides, tokens
 * and times it reads from them, and what it counts or reports about the rest. The larger groups
 * are table-driven: a case struct pairs an input text with the expected fields, a parameterised
 * test parses the text and compares, and PrintTo puts the case name into failure messages. Rows of
 * the result are read by index through Size, Peptide and Tokens, in step with times. The MaxQuant
 * tests share one evidence text, so a change to its rows moves the expected values of both.
 */
#include "calibration/measuredtable.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

// The cases fill these fields by position, so a reordering has to be carried through each of them.
// There is no field for an expected error, because the test demands an empty one for every case.
struct TableCase {
    const char* name;
    std::string text;
    std::vector<std::string> peptides;
    // Runs parallel to peptides: entry i of both comes from the same kept row.
    std::vector<double> times;
    // Rows left out of both lists. A blank line is not counted: the case with the bracketed unit
    // has an empty line between its rows and still expects 0.
    std::size_t skipped;
    std::string unit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TableCase; without it a failure would print the raw bytes of the struct. The suites pass no name
// generator, so the case name appears in the printed parameter and the tests themselves are only
// numbered.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableReads : public testing::TestWithParam<TableCase> {};

TEST_P(ParseMeasuredTableReads, PeptidesTimesAndSkippedRows) {
    const TableCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(c.text);
    std::vector<std::string> peptides;
    // The peptides are copied into strings so that a single EXPECT_EQ covers the length, the order
    // and the content of the list.
    for (std::size_t i = 0; i < table.Size(); ++i) {
        peptides.emplace_back(table.Peptide(i));
    }
    EXPECT_EQ(peptides, c.peptides);
    // Compared exactly, without a tolerance. Zeros compare equal whatever their sign, so either
    // zero meets the -0.0 expected for "-1e-400".
    EXPECT_EQ(table.times, c.times);
    EXPECT_EQ(table.skipped, c.skipped);
    EXPECT_EQ(table.timeUnit, c.unit);
    // Skipped rows are no error: the case that skips five rows has to pass this line as well.
    EXPECT_EQ(table.error, "");
}

// Two cases are easier to follow row by row. In the skipping case "n/a" and "5,5" are no numbers,
// "123" has no letter, "WWR" has no second column and the row before 7 has an empty peptide: five
// rows skipped, one kept. In the "intensity" case the first line names only one known column, so
// it is read as a row, and it is skipped because "intensity" is no number. The case without a
// header also ends its lines with a lone CR and ignores its third column.
INSTANTIATE_TEST_SUITE_P(
    Tables, ParseMeasuredTableReads,
    testing::Values(
        TableCase{"TabsWithAHeaderInAnyOrderAndCase",
                  "RT\tprotein\tSequence\n12.5\tP1\tPEPTIDEK\n-3\tP2\tGGR\n",
                  {"PEPTIDEK", "GGR"},
                  {12.5, -3},
                  0,
                  ""},
        // A time below the smallest double is a number all the same: its nearest double.
        TableCase{"TimesBelowTheSmallestDouble",
                  "peptide\trt\nAAK\t1e-400\nCCK\t-1e-400\nGGK\t4.9e-324\n",
                  {"AAK", "CCK", "GGK"},
                  {0.0, -0.0, 4.9e-324},
                  0,
                  ""},
        // Header names match whole: "timestamp" is not the "time" of "retention time".
        TableCase{"BlanksWithANameThatBeginsLikeAKnownOne",
                  "retention timestamp peptide rt\n1.5 2020-01-01 AAK 7\n2.5 2020-01-02 CCR 9\n",
                  {"AAK", "CCR"},
                  {7, 9},
                  0,
                  ""},
        TableCase{"BlanksWithRetentionTimeAsTwoFields",
                  "peptide retention time (min)\nAAK 7\nCCR 9\n",
                  {"AAK", "CCR"},
                  {7, 9},
                  0,
                  "min"},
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
            "AHeaderWithoutBothNamesIsARow", "peptide\tintensity\nAAK\t3\n", {"AAK"}, {3}, 1, ""},
        // Only MaxQuant's rows of one peptide are merged; any other table keeps its rows.
        TableCase{"RepeatsOfAPlainTableStayRows",
                  "peptide\trt\nAAK\t1\nAAK\t3\n",
                  {"AAK", "AAK"},
                  {1, 3},
                  0,
                  ""}));

TEST(ParseMeasuredTable, NamesTheColumnsItTook) {
    // Columns are counted from 1 and quoted as the header spells them. "timestamp" is a column of
    // its own here, which puts "peptide" third and "rt" fourth.
    EXPECT_EQ(ParseMeasuredTable("retention timestamp peptide rt\nx y AAK 7\n").columnsTaken,
              "the peptide from column 3, \"peptide\", the time from column 4, \"rt\"");
    // Without a header the first two columns are used by position, and the text stays empty
    // because there are no names to report.
    EXPECT_EQ(ParseMeasuredTable("AAK\t7\n").columnsTaken, "");
}

// A time that reads as infinite or NaN sets the error, unlike "n/a", which only skips its row.
// "1e999" belongs here because it overflows a double, while the underflowing "1e-400" is accepted
// elsewhere as zero.
TEST(ParseMeasuredTable, NamesTheFirstLineWhoseTimeIsNotFinite) {
    for (const char* time : {"inf", "-inf", "nan", "1e999"}) {
        const MeasuredTable table =
            ParseMeasuredTable(std::string("peptide\trt\nAAK\t1\n\nWWR\t") + time + "\nGGK\tinf\n");
        EXPECT_EQ(table.error,
                  std::string("line 4: the time \"") + time + "\" is not a finite number");
    }
}

// Copies the letters of each row in table order, for comparison as one list.
std::vector<std::string> PeptidesOf(const MeasuredTable& table) {
    std::vector<std::string> peptides;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        peptides.emplace_back(table.Peptide(i));
    }
    return peptides;
}

// A refused peptide gives an empty string and not a missing entry, so index i still means the same
// row as in PeptidesOf and times.
std::vector<std::string> TokensOf(const MeasuredTable& table) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        tokens.emplace_back(table.Tokens(i));
    }
    return tokens;
}

// Expected reading of a table whose header is recognised. Peptides hold plain letters, tokens hold
// the same peptides with their modifications folded in, such as "mK" for an oxidised M followed by
// K.
struct HeaderCase {
    const char* name;
    std::string text;
    // The kind of header decides how the peptide column is read, so the same characters can give
    // other letters: "M[Oxidation]K" in a plain table keeps the letters of its mark, a MaxQuant
    // sequence drops them.
    MeasuredHeader header;
    std::vector<std::string> peptides;
    std::vector<std::string> tokens;
    std::vector<double> times;
    std::string unit;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableKnows : public testing::TestWithParam<HeaderCase> {};

TEST_P(ParseMeasuredTableKnows, TheHeader) {
    const HeaderCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(c.text);
    EXPECT_EQ(table.header, c.header);
    EXPECT_EQ(PeptidesOf(table), c.peptides);
    EXPECT_EQ(TokensOf(table), c.tokens);
    EXPECT_EQ(table.times, c.times);
    // Fixed at zero for every case, so a text with an unusable row does not fit this suite.
    EXPECT_EQ(table.skipped, 0u);
    EXPECT_EQ(table.timeUnit, c.unit);
    // A recognised header must leave this empty; the texts it can hold are checked in
    // ParseMeasuredTableTells.
    EXPECT_EQ(table.headerProblem, "");
}

// In the DeepLC case the list pairs positions with names: 0 is the N-terminus and adds "n", 1
// turns M into "m" and 3 turns S into "s", so MESCTYK becomes "nmEsCTYK". In the x and y case the
// digit 1 after Q becomes the token "m". The MaxQuant case expects "min" although its header names
// no unit.
INSTANTIATE_TEST_SUITE_P(
    Headers, ParseMeasuredTableKnows,
    testing::Values(
        // The letters stay those the peptide box scores, the marks' letters and all; the tokens
        // read the notation.
        HeaderCase{"APeptideColumnWithBrackets",
                   "peptide\trt\nM[Oxidation]K\t5\n",
                   MeasuredHeader::Named,
                   {"MOXIDATIONK"},
                   {"mK"},
                   {5},
                   ""},
        HeaderCase{"DeepLC",
                   "seq,modifications,tr\nMESCTYK,0|Acetyl|1|Oxidation|3|Phospho,12.5\nAAK,,3\n",
                   MeasuredHeader::Named,
                   {"MESCTYK", "AAK"},
                   {"nmEsCTYK", "AAK"},
                   {12.5, 3},
                   ""},
        // The digits are no letters of the peptide box, so the oxidised M is not scored there.
        HeaderCase{"XAndYWithDigits",
                   "x\ty (min)\nAAAAQ1HTK\t8.25\n",
                   MeasuredHeader::XY,
                   {"AAAAQHTK"},
                   {"AAAAQmHTK"},
                   {8.25},
                   "min"},
        // Its letters are the residues of the modified sequence, in minutes; its "Modifications"
        // column lists names, not a DeepLC list.
        HeaderCase{"MaxQuantByCommas",
                   "Modifications,Modified sequence,Retention time\n"
                   "Acetyl (Protein N-term),_(ac)M(ox)K_,5\n",
                   MeasuredHeader::MaxQuant,
                   {"MK"},
                   {"nmK"},
                   {5},
                   "min"}));

// Rows in every notation, in a table with a DeepLC column, and a refused peptide among them.
TEST(ParseMeasuredTable, GivesEachNotationTheSameTokensAndCountsTheRefused) {
    // The rows with times 1, 2, 4 and 5 spell one peptide as nested brackets, named brackets, mass
    // shifts and a position list, and must all give "nmEsCtyK". Carbamidomethyl leaves the C as it
    // is. "1E2C34K" uses digits, with 1 read as "m", 2 as "s", 3 as "t" and 4 as "y", and has no
    // acetyl, hence no "n".
    const MeasuredTable table = ParseMeasuredTable(
        "peptide\tmodifications\trt\n"
        "_(Acetyl (Protein N-term))M(Oxidation (M))ES(Phospho (STY))C(Carbamidomethyl (C))"
        "T(Phospho (STY))Y(Phospho (STY))K_\t\t1\n"
        "[Acetyl]-M[Oxidation]ES[Phospho]C[Carbamidomethyl]T[Phospho]Y[Phospho]K\t\t2\n"
        "PEPN[Deamidated]K\t\t3\n"
        "n[+42.011]M[+15.995]ES[+79.966]C[+57.021]T[+79.966]Y[+79.966]K\t\t4\n"
        "MESCTYK\t0|Acetyl|1|Oxidation|3|Phospho|4|Carbamidomethyl|5|Phospho|6|Phospho\t5\n"
        "GGK\t7|Oxidation\t6\n"
        "1E2C34K\t\t7\n"
        "AAK\t\t8\n");
    EXPECT_EQ(TokensOf(table), (std::vector<std::string>{"nmEsCtyK", "nmEsCtyK", "", "nmEsCtyK",
                                                         "nmEsCtyK", "", "mEsCtyK", "AAK"}));
    // Refused rows keep their times, so 3 and 6 are still in the list and the indexes stay aligned
    // with the tokens.
    EXPECT_EQ(table.times, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The deamidated N and the GGK whose mark names position 7, past its three residues.
    EXPECT_EQ(table.refused, 2u);
    EXPECT_EQ(table.firstRefusal, "line 4: the model has no letter for \"N[Deamidated]\"");
    // Counts peptides whose tokens carry a modification: the four equal ones and the one with
    // digits. The two refused rows and the bare AAK do not count.
    EXPECT_EQ(table.modified, 5u);
}

// An evidence.txt as MaxQuant writes it: a byte order mark, CR LF, a header of many columns
// (the calibrated time beside the measured one, a "Sequence" before the modified one), a reverse
// hit, a contaminant, a row marked both, peptides identified several times, the same sequence
// with and without its oxidation, a NaN figure and a modification the model has no letter for.
constexpr std::string_view kEvidence =
    "\xEF\xBB\xBF"
    "Sequence\tModifications\tModified sequence\tRetention time\tCalibrated retention time\t"
    "PEP\tScore\tReverse\tPotential contaminant\tid\r\n"
    "AAAK\tUnmodified\t_AAAK_\t10\t110\t0.001\t120\t\t\t0\r\n"                    // line 2
    "MPEPK\tOxidation (M)\t_M(Oxidation (M))PEPK_\t20\t120\t0.002\t90\t\t\t1\r\n" // line 3
    "GGGK\tUnmodified\t_GGGK_\t30\t130\t0.001\t100\t+\t\t2\r\n"                   // line 4
    "TRYPK\tUnmodified\t_TRYPK_\t40\t140\t0.001\t100\t\t+\t3\r\n"                 // line 5
    "AAAK\tUnmodified\t_AAAK_\t12\t112\t0.02\t95\t\t\t4\r\n"                      // line 6
    "MPEPK\tUnmodified\t_MPEPK_\t25\t125\t0.001\t100\t\t\t5\r\n"                  // line 7
    "AAAK\tUnmodified\t_AAAK_\t30\t130\t0.5\t5\t\t\t6\r\n"                        // line 8
    "MPEPK\tOxidation (M)\t_M(Oxidation (M))PEPK_\t21\t121\t0.003\t30\t\t\t7\r\n" // line 9
    "SEK\tAcetyl (Protein N-term)\t_(Acetyl (Protein N-term))SEK_\t15\t115\t0.004\t70\t\t\t8\r\n"
    "PEPNK\tDeamidation (NQ)\t_PEPN(Deamidation (NQ))K_\t18\t118\t0.001\t60\t\t\t9\r\n" // line 11
    "GGGR\tUnmodified\t_GGGR_\t35\t135\t0.001\t100\t+\t+\t10\r\n"                       // line 12
    "AAAK\tUnmodified\t_AAAK_\t50\t150\tNaN\tNaN\t\t\t11\r\n";                          // line 13

// Without options no bound applies, so rows leave only by their marks or by merging. The twelve
// rows add up: five peptides, four repeats, two reverse hits and one contaminant. The times come
// from "Retention time" and not from the calibrated column, so the plain MPEPK has 25 and not 125.
TEST(ParseMeasuredTable, ReadsMaxQuantEvidenceAsItsPeptides) {
    const MeasuredTable table = ParseMeasuredTable(kEvidence);
    EXPECT_EQ(table.header, MeasuredHeader::MaxQuant);
    // In the order of their first rows; the letters are the residues, as "Sequence" gives them.
    EXPECT_EQ(PeptidesOf(table),
              (std::vector<std::string>{"AAAK", "MPEPK", "MPEPK", "SEK", "PEPNK"}));
    // Rows are merged by their tokens and not by their letters, which keeps the oxidised and the
    // plain MPEPK apart although both read "MPEPK" above.
    EXPECT_EQ(TokensOf(table), (std::vector<std::string>{"AAAK", "mPEPK", "MPEPK", "nSEK", ""}));
    // AAAK: the median of 10, 12, 30 and 50; the oxidised MPEPK: of 20 and 21.
    EXPECT_EQ(table.times, (std::vector<double>{21, 20.5, 25, 15, 18}));
    EXPECT_EQ(table.reverse, 2u);
    EXPECT_EQ(table.contaminants, 1u);
    // Rows merged into an earlier one: three further rows of AAAK and one of the oxidised MPEPK.
    EXPECT_EQ(table.repeats, 4u);
    EXPECT_EQ(table.filtered, 0u);
    EXPECT_EQ(table.skipped, 0u);
    EXPECT_EQ(table.refused, 1u);
    EXPECT_EQ(table.firstRefusal, "line 11: the model has no letter for \"N(Deamidation (NQ))\"");
    // Counted after merging: the oxidised MPEPK counts once for its two rows, and the acetylated
    // SEK is the other.
    EXPECT_EQ(table.modified, 2u);
    EXPECT_EQ(table.timeUnit, "min");
    EXPECT_EQ(table.error, "");
}

// Each case applies different bounds to kEvidence. Tokens stand in for peptides because only they
// tell the two forms of MPEPK apart.
struct FilterCase {
    const char* name;
    // The first member is the highest PEP let through, the second the lowest score; std::nullopt
    // switches a bound off.
    MeasuredTableOptions options;
    std::vector<std::string> tokens;
    std::vector<double> times;
    std::size_t filtered;
    // Counts merges among the rows left after filtering, so it shrinks as filtered grows.
    std::size_t repeats;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableFilters : public testing::TestWithParam<FilterCase> {};

// Filtering has to come before merging, since a dropped row must not pull on the median. With a
// PEP bound of 0.01 only the 10 of AAAK is left. With a score bound of 50 its rows of 10 and 12
// remain and give 11.
TEST_P(ParseMeasuredTableFilters, MaxQuantRowsBeforeTheirMedian) {
    const FilterCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(kEvidence, c.options);
    EXPECT_EQ(TokensOf(table), c.tokens);
    EXPECT_EQ(table.times, c.times);
    EXPECT_EQ(table.filtered, c.filtered);
    EXPECT_EQ(table.repeats, c.repeats);
    // The marked rows have a PEP of 0.001 and a score of 100, so they pass each bound used here
    // and these two counts stay the same.
    EXPECT_EQ(table.reverse, 2u);
    EXPECT_EQ(table.contaminants, 1u);
    // The evidence text has both columns, so no bound may be reported as impossible to apply.
    EXPECT_EQ(table.filterProblem, "");
}

// The rows of kEvidence left out, by line: PEP above 0.01 on lines 6, 8 and 13 (NaN); a score
// below 50 on lines 8, 9 and 13 (NaN); PEP above 0.0015 on all but lines 2, 7 and 11.
INSTANTIATE_TEST_SUITE_P(Bounds, ParseMeasuredTableFilters,
                         testing::Values(FilterCase{"MaxPep",
                                                    {0.01, std::nullopt},
                                                    {"AAAK", "mPEPK", "MPEPK", "nSEK", ""},
                                                    {10, 20.5, 25, 15, 18},
                                                    3,
                                                    1},
                                         FilterCase{"MinScore",
                                                    {std::nullopt, 50},
                                                    {"AAAK", "mPEPK", "MPEPK", "nSEK", ""},
                                                    {11, 20, 25, 15, 18},
                                                    3,
                                                    1},
                                         FilterCase{"Both",
                                                    {0.01, 50},
                                                    {"AAAK", "mPEPK", "MPEPK", "nSEK", ""},
                                                    {10, 20, 25, 15, 18},
                                                    4,
                                                    0},
                                         FilterCase{"ABoundThatTakesAPeptidesFirstRow",
                                                    {0.0015, std::nullopt},
                                                    {"AAAK", "MPEPK", ""},
                                                    {10, 25, 18},
                                                    6,
                                                    0}));

// Pairs a table with bounds it may have no column for, and with the message expected then.
struct FilterProblemCase {
    const char* name;
    std::string text;
    MeasuredTableOptions options;
    std::vector<std::string> peptides;
    std::string problem;
};

void PrintTo(const FilterProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableBounds : public testing::TestWithParam<FilterProblemCase> {};

TEST_P(ParseMeasuredTableBounds, TheColumnsItHasAndNamesThoseItLacks) {
    const FilterProblemCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(c.text, c.options);
    // A bound without its column drops nothing: AAK with a PEP of 0.5 stays when only a score is
    // asked for.
    EXPECT_EQ(PeptidesOf(table), c.peptides);
    EXPECT_EQ(table.filterProblem, c.problem);
}

// The first case shows that bounds also work on a plain table: 0.5 is above 0.01 and drops AAK,
// 0.001 keeps CCK. A column is reported only when its bound is set, and a table without a header
// lacks both, so both are named in one message.
INSTANTIATE_TEST_SUITE_P(
    Tables, ParseMeasuredTableBounds,
    testing::Values(FilterProblemCase{"APlainTableWithAPepColumn",
                                      "peptide\trt\tPEP\nAAK\t1\t0.5\nCCK\t2\t0.001\n",
                                      {0.01, std::nullopt},
                                      {"CCK"},
                                      ""},
                    FilterProblemCase{"NoPep",
                                      "peptide\trt\tScore\nAAK\t1\t10\n",
                                      {0.01, std::nullopt},
                                      {"AAK"},
                                      "the table has no \"PEP\" column to filter by"},
                    FilterProblemCase{"NoScore",
                                      "peptide\trt\tPEP\nAAK\t1\t0.5\n",
                                      {std::nullopt, 50},
                                      {"AAK"},
                                      "the table has no \"Score\" column to filter by"},
                    FilterProblemCase{
                        "NoHeader",
                        "AAK\t1\n",
                        {0.01, 50},
                        {"AAK"},
                        "the table has no \"PEP\" and no \"Score\" column to filter by"}));

// The columns the message on an unknown header lists, typed out.
constexpr std::string_view kKnown =
    "known are peptide, sequence or seq beside rt, time, retention time or tr (a unit may follow "
    "in brackets), DeepLC's seq, modifications and tr, MaxQuant's Modified sequence beside "
    "Retention time, and x beside y";

// Covers first lines that are no known header, with the full message expected, or an empty one
// where no message is due.
struct HeaderProblemCase {
    const char* name;
    std::string text;
    // Includes the first line itself when it is skipped.
    std::size_t skipped;
    std::string problem;
};

void PrintTo(const HeaderProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseMeasuredTableTells : public testing::TestWithParam<HeaderProblemCase> {};

TEST_P(ParseMeasuredTableTells, AHeaderItDoesNotKnow) {
    const HeaderProblemCase& c = GetParam();
    const MeasuredTable table = ParseMeasuredTable(c.text);
    EXPECT_EQ(table.skipped, c.skipped);
    // The message depends on the first line alone. Rows skipped further down only change its
    // opening words and the count in it.
    EXPECT_EQ(table.headerProblem, c.problem);
}

// The wording changes once more than the first line is skipped: in the "id" table the first two
// columns are taken, so "AAK" is read as a time and all three lines fail. Of ten header fields
// eight are quoted and the other two are counted. The last three cases skip a row and still expect
// no message: the first line is a good row, or has a time but no letter, or is the known header x
// and y.
INSTANTIATE_TEST_SUITE_P(
    FirstLines, ParseMeasuredTableTells,
    testing::Values(
        HeaderProblemCase{"OnlyTheFirstLineSkipped", "Peptide\tiRT\nAAK\t5\n", 1,
                          "skipped the first line, which names none of the known columns: it "
                          "reads \"Peptide\", \"iRT\"; " +
                              std::string(kKnown)},
        HeaderProblemCase{"EveryRowSkipped", "id,sequence,retention_time\n1,AAK,5\n2,CCK,6\n", 3,
                          "skipped 3 rows whose time is no number or whose peptide has no "
                          "letter, the first line among them, which names none of the known "
                          "columns: it reads \"id\", \"sequence\", \"retention_time\"; " +
                              std::string(kKnown)},
        HeaderProblemCase{"AOneColumnLine", "peptides\nAAK\t5\n", 1,
                          "skipped the first line, which names none of the known columns: it "
                          "reads \"peptides\"; " +
                              std::string(kKnown)},
        HeaderProblemCase{"ALongHeaderShortened", "a\tb\tc\td\te\tf\tg\th\ti\tj\nAAK\t5\n", 1,
                          "skipped the first line, which names none of the known columns: it "
                          "reads \"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\" and 2 "
                          "others; " +
                              std::string(kKnown)},
        // Cut after 40 bytes, before the UTF-8 "\xC3\xA9" that would straddle the cut.
        HeaderProblemCase{"ALongFieldCut",
                          "peptide\t" + std::string(39, 'a') + "\xC3\xA9" + "\nAAK\t5\n", 1,
                          "skipped the first line, which names none of the known columns: it "
                          "reads \"peptide\", \"" +
                              std::string(39, 'a') + "...\"; " + std::string(kKnown)},
        // Not a header: the first line is a row, or the header is known.
        HeaderProblemCase{"AFirstRowWithATime", "AAK\t5\nCCK\tn/a\n", 1, ""},
        HeaderProblemCase{"AFirstRowWithATimeButNoLetter", "123\t5\nAAK\t1\n", 1, ""},
        HeaderProblemCase{"AKnownHeader", "x\ty\nAAK\tn/a\n", 1, ""}));

} // namespace
} // namespace kelvo
