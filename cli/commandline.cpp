#include "cli/commandline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace kelvo {

namespace {

// The options, each accepted by the subcommands of its mask: digest takes only --restriction,
// predict adds the sequence and axis options, chart everything of predict and its own; evaluate
// and fit read a retention file and the options of their own.
enum class Option {
    Restriction,
    Retention,
    Peptides,
    Axis,
    HScale,
    VScale,
    FontSize,
    Colour,
    Output,
    Plot,
    Folds,
};

constexpr unsigned Bit(Subcommand subcommand) {
    return 1U << static_cast<unsigned>(subcommand);
}
constexpr unsigned kDigest = Bit(Subcommand::Digest);
constexpr unsigned kPredict = Bit(Subcommand::Predict);
constexpr unsigned kChart = Bit(Subcommand::Chart);
constexpr unsigned kEvaluate = Bit(Subcommand::Evaluate);
constexpr unsigned kFit = Bit(Subcommand::Fit);

struct OptionInfo {
    std::string_view name;
    Option option;
    unsigned takenBy; ///< the Bit of every subcommand that takes it
    bool takesValue;
};

constexpr std::array<OptionInfo, 11> kOptions{{
    {"--restriction", Option::Restriction, kDigest | kPredict | kChart, true},
    {"--retention", Option::Retention, kPredict | kChart | kEvaluate | kFit, true},
    {"--peptides", Option::Peptides, kPredict | kChart, false},
    {"--axis", Option::Axis, kPredict | kChart, true},
    {"--hscale", Option::HScale, kPredict | kChart, true},
    {"--vscale", Option::VScale, kPredict | kChart, true},
    {"--font-size", Option::FontSize, kChart, true},
    {"--colour", Option::Colour, kChart, true},
    {"--output", Option::Output, kChart | kFit, true},
    {"--plot", Option::Plot, kEvaluate, true},
    {"--folds", Option::Folds, kFit, true},
}};

bool Takes(Subcommand subcommand, const OptionInfo& info) {
    return (info.takenBy & Bit(subcommand)) != 0;
}

// "predict and chart": the subcommands that take an option, in their order.
std::string TakenBy(const OptionInfo& info) {
    std::vector<std::string_view> names;
    for (const Subcommand s : {Subcommand::Digest, Subcommand::Predict, Subcommand::Chart,
                               Subcommand::Evaluate, Subcommand::Fit}) {
        if (Takes(s, info)) {
            names.push_back(SubcommandName(s));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::optional<ChartFormat> FormatOf(std::string_view path) {
    if (EndsWithIgnoringCase(path, ".bmp")) {
        return ChartFormat::Bitmap;
    }
    if (EndsWithIgnoringCase(path, ".png")) {
        return ChartFormat::Png;
    }
    if (EndsWithIgnoringCase(path, ".svg")) {
        return ChartFormat::Svg;
    }
    return std::nullopt;
}

// Stores the value of one option; the error text when the value is not one it takes.
std::string Store(CommandLine& line, const OptionInfo& info, const std::string& value) {
    switch (info.option) {
    case Option::Restriction:
    case Option::Retention:
    case Option::Output:
    case Option::Plot:
        if (value.empty()) {
            return "option " + std::string(info.name) + " needs a file name";
        }
        break;
    default:
        break;
    }
    switch (info.option) {
    case Option::Restriction:
        line.restrictionFile = value;
        return {};
    case Option::Retention:
        line.retentionFile = value;
        return {};
    case Option::Peptides:
        line.peptides = true;
        return {};
    case Option::Axis:
        if (value != "linear" && value != "log") {
            return "option --axis takes linear or log, not " + Quoted(value);
        }
        line.axis = value;
        return {};
    case Option::HScale:
        line.hScale = value;
        return {};
    case Option::VScale:
        line.vScale = value;
        return {};
    case Option::FontSize:
        line.fontSize = value;
        return {};
    case Option::Colour:
        if (value.size() != 1 || value[0] < '0' || value[0] > '6') {
            return "option --colour takes a number from 0 to 6, not " + Quoted(value);
        }
        line.colour = value[0] - '0';
        return {};
    case Option::Output: {
        if (line.subcommand == Subcommand::Fit) {
            if (!EndsWithIgnoringCase(value, ".klv")) {
                return "option --output of fit takes a file name ending in .klv, not " +
                       Quoted(value);
            }
            line.output = value;
            return {};
        }
        const std::optional<ChartFormat> format = FormatOf(value);
        if (!format) {
            return "option --output takes a file name ending in .bmp, .png or .svg, not " +
                   Quoted(value);
        }
        line.output = value;
        line.format = *format;
        return {};
    }
    case Option::Plot: {
        const std::optional<ChartFormat> format = FormatOf(value);
        if (!format || *format == ChartFormat::Bitmap) {
            return "option --plot takes a file name ending in .svg or .png, not " + Quoted(value);
        }
        line.plot = value;
        line.plotFormat = *format;
        return {};
    }
    case Option::Folds: {
        int folds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), folds);
        if (error != std::errc() || end != value.data() + value.size() || folds < 2) {
            return "option --folds takes a whole number of at least 2, not " + Quoted(value);
        }
        line.folds = folds;
        return {};
    }
    }
    return {};
}

std::optional<Subcommand> SubcommandOf(std::string_view name) {
    if (name == "digest") {
        return Subcommand::Digest;
    }
    if (name == "predict") {
        return Subcommand::Predict;
    }
    if (name == "chart") {
        return Subcommand::Chart;
    }
    if (name == "evaluate") {
        return Subcommand::Evaluate;
    }
    if (name == "fit") {
        return Subcommand::Fit;
    }
    return std::nullopt;
}

// The options of one subcommand and its inputs, from arguments[1] on.
std::string ParseSubcommand(const std::vector<std::string>& arguments, CommandLine& line) {
    const std::string_view command = SubcommandName(line.subcommand);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            line.inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            return {};
        }
        if (argument == "--version") {
            line.version = true;
            return {};
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const auto* info = std::find_if(kOptions.begin(), kOptions.end(),
                                        [&](const OptionInfo& o) { return o.name == name; });
        if (info == kOptions.end()) {
            return "unknown option " + Quoted(name);
        }
        if (!Takes(line.subcommand, *info)) {
            return std::string(name) + " is an option of " + TakenBy(*info) + ", not of " +
                   std::string(command);
        }
        std::string value;
        if (!info->takesValue) {
            if (equals != std::string::npos) {
                return "option " + std::string(name) + " takes no value";
            }
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return "option " + std::string(name) + " needs a value";
        }
        if (std::string error = Store(line, *info, value); !error.empty()) {
            return error;
        }
    }
    if (line.subcommand == Subcommand::Chart) {
        if (line.output.empty()) {
            return "chart needs --output FILE.bmp, FILE.png or FILE.svg";
        }
        if (line.inputs.size() > 1) {
            return "chart draws one input, not " + std::to_string(line.inputs.size());
        }
    }
    if (line.subcommand == Subcommand::Fit && line.output.empty()) {
        return "fit needs --output FITTED.klv";
    }
    if ((line.subcommand == Subcommand::Evaluate || line.subcommand == Subcommand::Fit) &&
        line.inputs.size() != 1) {
        return std::string(command) + " reads one MEASURED table, not " +
               std::to_string(line.inputs.size());
    }
    return {};
}

} // namespace

std::string_view SubcommandName(Subcommand subcommand) {
    switch (subcommand) {
    case Subcommand::Digest:
        return "digest";
    case Subcommand::Predict:
        return "predict";
    case Subcommand::Chart:
        return "chart";
    case Subcommand::Evaluate:
        return "evaluate";
    case Subcommand::Fit:
        return "fit";
    case Subcommand::None:
        break;
    }
    return "kelvo-cli";
}

CommandLineParse ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineParse parse;
    CommandLine& line = parse.line;
    if (arguments.empty()) {
        parse.error = "missing subcommand: digest, predict, chart, evaluate or fit";
        return parse;
    }
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h") {
        line.help = true;
        return parse;
    }
    if (first == "--version") {
        line.version = true;
        return parse;
    }
    const std::optional<Subcommand> subcommand = SubcommandOf(first);
    if (!subcommand) {
        parse.error = first.starts_with("-") ? "unknown option " + Quoted(first)
                                             : "unknown subcommand " + Quoted(first) +
                                                   ": digest, predict, chart, evaluate or fit";
        return parse;
    }
    line.subcommand = *subcommand;
    parse.error = ParseSubcommand(arguments, line);
    return parse;
}

std::string UsageText(Subcommand subcommand) {
    switch (subcommand) {
    case Subcommand::Digest:
        return "Usage: kelvo-cli digest [--restriction FILE.klv] [INPUT...]\n"
               "\n"
               "Digests every record of the inputs at the restriction sites and writes, for\n"
               "each, a line \">\" and its header (the file name for plain text), then its\n"
               "peptides one a line, as \"make peptide\" lists them.\n"
               "\n"
               "  --restriction FILE  the restriction text from a parameter file\n"
               "                      (default: K and R are sites)\n"
               "  INPUT               a sequence file, plain text or FASTA; - or none reads\n"
               "                      standard input\n";
    case Subcommand::Predict:
        return "Usage: kelvo-cli predict [--retention FILE.klv] [--restriction FILE.klv]\n"
               "                         [--peptides] [--axis linear|log] [--hscale N]\n"
               "                         [--vscale N] [INPUT...]\n"
               "\n"
               "Writes one tab-separated table of every peptide of every record: record,\n"
               "index (from 1 in its record), peptide, retention and vertical totals, and x and\n"
               "height, the place and height of its peak in pixels as the chart draws it.\n"
               "\n"
               "  --retention FILE    the retention text from a parameter file\n"
               "  --restriction FILE  the restriction text from a parameter file\n"
               "  --peptides          the inputs are peptide lists, one peptide a line\n"
               "  --axis linear|log   the chart's axis (default: linear)\n"
               "  --hscale N          pixels per retention unit, as the scale box reads it\n"
               "  --vscale N          pixels per vertical unit (both default to 5)\n"
               "  INPUT               a sequence file, plain text or FASTA; - or none reads\n"
               "                      standard input\n";
    case Subcommand::Chart:
        return "Usage: kelvo-cli chart [the options of predict] [--font-size N] [--colour 0-6]\n"
               "                       --output FILE.bmp|FILE.svg|FILE.png [INPUT]\n"
               "\n"
               "Draws the chart of one record, as \"make peptide\" and \"draw chart\" draw it,\n"
               "and writes it: a BMP file as \"save chart\" saves it, a PNG file of the same\n"
               "pixels, or an SVG drawing.\n"
               "\n"
               "  --font-size N       label size in points, as the font size box reads it\n"
               "                      (default: 8)\n"
               "  --colour 0-6        the line colour button (default: 3)\n"
               "  --output FILE       the chart file, its kind told by its ending\n"
               "  INPUT               a sequence file of one record; - or none reads standard\n"
               "                      input\n";
    case Subcommand::Evaluate:
        return "Usage: kelvo-cli evaluate [--retention FILE.klv] [--plot FILE.svg|FILE.png]\n"
               "                          MEASURED\n"
               "\n"
               "Scores every peptide of a table of measured retention times with a retention\n"
               "set and tells how well the summed retention predicts the times: Pearson r and\n"
               "Spearman rho, the least-squares line time = a + b x sum, and after it the mean\n"
               "absolute error and the half-width of the window that holds 95 % of the\n"
               "peptides, in the units of the times.\n"
               "\n"
               "  --retention FILE    the retention set from a parameter file (default: the\n"
               "                      start-up text)\n"
               "  --plot FILE         also draws measured time against summed retention, with\n"
               "                      the line, as an SVG or PNG file\n"
               "  MEASURED            a table of at least 25 peptides and measured times; -\n"
               "                      reads standard input\n"
               "\n"
               "MEASURED is separated by tabs, commas or blanks, one peptide a row. A header row\n"
               "naming peptide or sequence and rt, time or retention time (in any case) tells\n"
               "the columns, and a unit in brackets after the time's name, rt (min), labels\n"
               "the plot; without one the first two columns are peptide and time. A peptide\n"
               "is scored as a line of the peptide box: its letters are upper-cased and only A\n"
               "to Z count, so m and M(ox) score as M (O and X add the value of an unknown\n"
               "letter, 0 unless the set has a line for one), while a mark written with\n"
               "residue letters, such as C(cam), adds those residues too. Rows whose time is\n"
               "no number or whose peptide has no letter are skipped and counted.\n";
    case Subcommand::Fit:
        return "Usage: kelvo-cli fit [--retention BASE.klv] [--folds K] --output FITTED.klv\n"
               "                     MEASURED\n"
               "\n"
               "Fits the twenty residue retention values and an intercept to a table of\n"
               "measured times by least squares, each value pulled a little toward the base\n"
               "set's (scaled to the times), and writes them as a retention parameter file\n"
               "with the base set's vertical values. Prints the figures of evaluate for the\n"
               "peptides it was fitted to and by K-fold cross-validation, and the intercept.\n"
               "\n"
               "  --retention FILE    the base set (default: the start-up text)\n"
               "  --folds K           folds of the cross-validation, at least 2 (default: 5);\n"
               "                      row i of the table goes to fold i mod K\n"
               "  --output FILE       the fitted parameter file, replaced only once it is\n"
               "                      written whole\n"
               "  MEASURED            the table of measured times, read as evaluate reads it\n"
               "                      (kelvo-cli evaluate --help); at least 25 peptides\n";
    case Subcommand::None:
        break;
    }
    return "Usage: kelvo-cli digest|predict|chart|evaluate|fit [OPTION...] [INPUT...]\n"
           "       kelvo-cli --help | --version\n"
           "\n"
           "  digest    the peptide list of every record\n"
           "  predict   a table of every peptide's retention, vertical value and peak\n"
           "  chart     the chart of one record, as a BMP, PNG or SVG file\n"
           "  evaluate  how well a retention set predicts measured retention times\n"
           "  fit       a retention set fitted to measured retention times\n"
           "\n"
           "kelvo-cli SUBCOMMAND --help tells the options of each.\n";
}

} // namespace kelvo
