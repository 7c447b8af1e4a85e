#include "cli/commandline.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using Arguments = std::vector<std::string>;

CommandLine Parsed(const Arguments& arguments) {
    const CommandLineParse parse = ParseCommandLine(arguments);
    EXPECT_EQ(parse.error, "");
    return parse.line;
}

TEST(ParseCommandLine, TakesValuesInBothFormsAndTheLastOfARepeatedOption) {
    const CommandLine line =
        Parsed({"chart", "--hscale=7", "--vscale", "2.5", "--axis", "linear", "--axis=log",
                "--font-size=", "--colour", "0", "--retention", "r.klv", "--output", "C.SVG"});
    EXPECT_EQ(line.subcommand, Subcommand::Chart);
    EXPECT_EQ(line.hScale, "7");
    EXPECT_EQ(line.vScale, "2.5");
    EXPECT_EQ(line.axis, "log");
    EXPECT_EQ(line.fontSize, ""); // an empty box, which the chart reads as "8"
    EXPECT_EQ(line.colour, 0);
    EXPECT_EQ(line.retentionFile, "r.klv");
    EXPECT_EQ(line.format, ChartFormat::Svg);
    EXPECT_TRUE(line.inputs.empty());
}

TEST(ParseCommandLine, ReadsTheOptionsOfEvaluateAndFit) {
    const CommandLine evaluate = Parsed({"evaluate", "--plot", "P.PNG", "-"});
    EXPECT_EQ(evaluate.subcommand, Subcommand::Evaluate);
    EXPECT_EQ(evaluate.plot, "P.PNG");
    EXPECT_EQ(evaluate.plotFormat, ChartFormat::Png);
    EXPECT_EQ(evaluate.inputs, (Arguments{"-"}));
    const CommandLine fit =
        Parsed({"fit", "--retention", "b.klv", "--folds=10", "--output", "F.KLV", "t.csv"});
    EXPECT_EQ(fit.retentionFile, "b.klv");
    EXPECT_EQ(fit.folds, 10);
    EXPECT_EQ(fit.output, "F.KLV");
    EXPECT_EQ(Parsed({"fit", "--output", "f.klv", "t.csv"}).folds, 5);
}

TEST(ParseCommandLine, LeavesOptionsNotGivenEmpty) {
    const CommandLine line = Parsed({"predict"});
    EXPECT_FALSE(line.axis || line.hScale || line.vScale || line.fontSize || line.colour);
    EXPECT_TRUE(line.retentionFile.empty() && line.restrictionFile.empty());
    EXPECT_FALSE(line.peptides);
}

TEST(ParseCommandLine, ReadsInputsAmongOptionsAndEverythingAfterADoubleDashAsInputs) {
    const CommandLine line =
        Parsed({"predict", "a.fasta", "--peptides", "-", "--", "--axis", "-h", ""});
    EXPECT_TRUE(line.peptides);
    EXPECT_EQ(line.inputs, (Arguments{"a.fasta", "-", "--axis", "-h", ""}));
}

TEST(ParseCommandLine, StopsAtHelpAndVersion) {
    EXPECT_TRUE(Parsed({"--help"}).help);
    EXPECT_TRUE(Parsed({"-h"}).help);
    EXPECT_TRUE(Parsed({"--version"}).version);
    const CommandLine help = Parsed({"chart", "-h", "--no-such-option"});
    EXPECT_TRUE(help.help);
    EXPECT_EQ(help.subcommand, Subcommand::Chart);
    EXPECT_TRUE(Parsed({"digest", "--version"}).version);
}

struct UsageErrorCase {
    const char* name;
    Arguments arguments;
    const char* error;
};

void PrintTo(const UsageErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseCommandLineRefuses : public testing::TestWithParam<UsageErrorCase> {};

TEST_P(ParseCommandLineRefuses, WithOneLineNamingTheArgument) {
    EXPECT_EQ(ParseCommandLine(GetParam().arguments).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    UsageErrors, ParseCommandLineRefuses,
    testing::Values(
        UsageErrorCase{
            "NoSubcommand", {}, "missing subcommand: digest, predict, chart, evaluate or fit"},
        UsageErrorCase{"UnknownSubcommand",
                       {"split"},
                       "unknown subcommand \"split\": digest, predict, chart, evaluate or fit"},
        UsageErrorCase{
            "OptionBeforeTheSubcommand", {"--axis", "log", "predict"}, "unknown option \"--axis\""},
        UsageErrorCase{"UnknownOption", {"digest", "--fast"}, "unknown option \"--fast\""},
        UsageErrorCase{"ShortOption", {"digest", "-x"}, "unknown option \"-x\""},
        UsageErrorCase{"OptionOfPredict",
                       {"digest", "--axis", "log"},
                       "--axis is an option of predict and chart, not of digest"},
        UsageErrorCase{"OptionOfChart",
                       {"predict", "--colour=2"},
                       "--colour is an option of chart, not of predict"},
        UsageErrorCase{"MissingValue", {"predict", "--hscale"}, "option --hscale needs a value"},
        UsageErrorCase{"EmptyFileName",
                       {"digest", "--restriction="},
                       "option --restriction needs a file name"},
        UsageErrorCase{
            "ValueOfAFlag", {"predict", "--peptides=yes"}, "option --peptides takes no value"},
        UsageErrorCase{"UnknownAxis",
                       {"predict", "--axis", "Log"},
                       "option --axis takes linear or log, not \"Log\""},
        UsageErrorCase{"ColourBeyondTheButtons",
                       {"chart", "--colour", "7", "--output", "c.bmp"},
                       "option --colour takes a number from 0 to 6, not \"7\""},
        UsageErrorCase{"ColourNotANumber",
                       {"chart", "--colour", "1.0", "--output", "c.bmp"},
                       "option --colour takes a number from 0 to 6, not \"1.0\""},
        UsageErrorCase{"ChartWithoutOutput",
                       {"chart", "a.fasta"},
                       "chart needs --output FILE.bmp, FILE.png or FILE.svg"},
        UsageErrorCase{"ChartFileOfAnotherKind",
                       {"chart", "--output", "c.jpg"},
                       "option --output takes a file name ending in .bmp, .png or .svg, not "
                       "\"c.jpg\""},
        UsageErrorCase{"ChartOfTwoInputs",
                       {"chart", "--output", "c.png", "a.fasta", "b.fasta"},
                       "chart draws one input, not 2"},
        UsageErrorCase{"OptionOfChartAndFit",
                       {"evaluate", "--output", "f.klv", "t.tsv"},
                       "--output is an option of chart and fit, not of evaluate"},
        UsageErrorCase{"OptionOfManyOthers",
                       {"digest", "--retention", "r.klv"},
                       "--retention is an option of predict, chart, evaluate and fit, not of "
                       "digest"},
        UsageErrorCase{"PlotOfAnotherKind",
                       {"evaluate", "--plot", "p.bmp", "t.tsv"},
                       "option --plot takes a file name ending in .svg or .png, not \"p.bmp\""},
        UsageErrorCase{"FitFileOfAnotherKind",
                       {"fit", "--output", "f.txt", "t.tsv"},
                       "option --output of fit takes a file name ending in .klv, not \"f.txt\""},
        UsageErrorCase{"OneFold",
                       {"fit", "--folds", "1", "--output", "f.klv", "t.tsv"},
                       "option --folds takes a whole number of at least 2, not \"1\""},
        UsageErrorCase{"FoldsNotAWholeNumber",
                       {"fit", "--folds=5.0", "--output", "f.klv", "t.tsv"},
                       "option --folds takes a whole number of at least 2, not \"5.0\""},
        UsageErrorCase{"FitWithoutOutput", {"fit", "t.tsv"}, "fit needs --output FITTED.klv"},
        UsageErrorCase{
            "EvaluateWithoutATable", {"evaluate"}, "evaluate reads one MEASURED table, not 0"}),
    [](const testing::TestParamInfo<UsageErrorCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace kelvo
