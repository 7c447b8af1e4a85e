#include "cli/calibration.h"

#include "cli/fitplot.h"
#include "cli/measuredtable.h"
#include "cli/subcommands.h"
#include "files/parameterfile.h"
#include "model/asciitext.h"
#include "model/parametertables.h"
#include "model/workspace.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kelvo {

namespace {

// What both subcommands read first: the retention set, parsed as "draw chart" parses it, and the
// measured table, checked.
struct Inputs {
    ParameterTables tables;
    MeasuredTable table;
};

// Reads the set and the table; false, the failure told, when either cannot be used.
bool ReadInputs(const CommandLine& line, Inputs& inputs) {
    const Subcommand command = line.subcommand;
    Workspace ws;
    if (const FileRead read = PrepareWorkspace(line, ws); !read.ok) {
        ReportError(command, read.error);
        return false;
    }
    ParseRetentionText(UpperCaseAscii(ws.T_rt), inputs.tables);

    const std::string& path = line.inputs.front();
    MeasuredRead read = ReadMeasuredTable(path);
    if (!read.ok) {
        ReportError(command, read.error);
        return false;
    }
    inputs.table = std::move(read.table);
    const MeasuredTable& table = inputs.table;
    const std::string name = path == "-" ? "standard input" : path;
    if (!table.error.empty()) {
        ReportError(command, name + ", " + table.error);
        return false;
    }
    if (table.skipped > 0) {
        ReportError(command, name + ": skipped " + std::to_string(table.skipped) +
                                 (table.skipped == 1 ? " row" : " rows") +
                                 " whose time is no number or whose peptide has no letter");
    }
    if (table.Size() < kMinMeasuredPeptides) {
        ReportError(command, name + " holds " + std::to_string(table.Size()) +
                                 " peptides with a time; " + std::string(SubcommandName(command)) +
                                 " needs at least " + std::to_string(kMinMeasuredPeptides));
        return false;
    }
    if (!Varies(table.times)) {
        ReportError(command, name + ": every measured time is " +
                                 FixedText(table.times.front(), 4) + "; there is nothing to " +
                                 (command == Subcommand::Fit ? "fit" : "predict"));
        return false;
    }
    return true;
}

// The summed retention of every peptide, as "draw chart" sums it.
std::vector<double> SumsOf(const ParameterTables& tables, const MeasuredTable& table) {
    std::vector<double> sums(table.Size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i] = SumRetention(tables, table.Peptide(i));
    }
    return sums;
}

std::string Padded(std::string_view text, std::size_t width, bool right) {
    const std::string pad(width > text.size() ? width - text.size() : 0, ' ');
    return right ? pad + std::string(text) : std::string(text) + pad;
}

} // namespace

std::string FixedText(double value, int decimals) {
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // A value that rounds to zero is written without its sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string FiguresText(std::span<const FiguresColumn> columns) {
    constexpr std::size_t kLabel = 26;
    constexpr std::size_t kColumn = 14;
    std::string text;
    auto row = [&](std::string_view label, auto&& cell) {
        text += Padded(label, kLabel, false);
        for (const FiguresColumn& column : columns) {
            text += Padded(cell(column), std::max(kColumn, column.heading.size() + 2), true);
        }
        text += '\n';
    };
    if (columns.size() > 1) {
        row("", [](const FiguresColumn& c) { return std::string(c.heading); });
    }
    row("peptides", [](const FiguresColumn& c) { return std::to_string(c.figures.count); });
    row("Pearson r", [](const FiguresColumn& c) { return FixedText(c.figures.pearson, 4); });
    row("Spearman rho", [](const FiguresColumn& c) { return FixedText(c.figures.spearman, 4); });
    row("line time = a + b x sum", [](const FiguresColumn&) { return std::string(); });
    row("  a", [](const FiguresColumn& c) { return FixedText(c.figures.intercept, 3); });
    row("  b", [](const FiguresColumn& c) { return FixedText(c.figures.slope, 4); });
    row("mean absolute error",
        [](const FiguresColumn& c) { return FixedText(c.figures.meanAbsoluteError, 3); });
    row("95 % of peptides within +-",
        [](const FiguresColumn& c) { return FixedText(c.figures.window95, 3); });
    text += "(a, the error and the window in the units of the measured times)\n";
    return text;
}

std::string FittedRetentionText(const ResidueValues& values, int decimals,
                                std::span<const float> vertical) {
    std::string text;
    for (std::size_t r = 0; r < values.size(); ++r) {
        char buffer[128];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, vertical[r + 1],
                                           std::chars_format::fixed);
        if (r > 0) {
            text += kLineBreak;
        }
        text += kResidueLetters[r];
        text += ':' + FixedText(values[r], decimals) + ':';
        text.append(buffer, written.ptr);
    }
    return text;
}

int SupportedDecimals(const RetentionFit& fit) {
    double smallest = INFINITY;
    for (std::size_t r = 0; r < fit.values.size(); ++r) {
        if (!fit.absent[r]) {
            smallest = std::min(smallest, fit.standardErrors[r]);
        }
    }
    if (!(smallest > 0.0) || !std::isfinite(smallest)) {
        return 4;
    }
    return std::clamp(static_cast<int>(std::ceil(-std::log10(smallest))), 0, 4);
}

int RunEvaluate(const CommandLine& line) {
    // ---- the set and the measured table
    Inputs inputs;
    if (!ReadInputs(line, inputs)) {
        return kExitFailed;
    }
    // ---- the sums and their figures
    const std::vector<double> sums = SumsOf(inputs.tables, inputs.table);
    if (!Varies(sums)) {
        ReportError(line.subcommand, "every peptide has the same summed retention, " +
                                         FixedText(sums.front(), 4) +
                                         "; the set predicts no order");
        return kExitFailed;
    }
    const FitFigures figures = MeasureFigures(sums, inputs.table.times);
    // ---- the plot and the figures out
    if (!line.plot.empty()) {
        // The set by its file's name alone: a plot is shown to others, its folders are not.
        const PlotLabels labels{inputs.table.timeUnit,
                                line.retentionFile.empty()
                                    ? "the start-up retention text"
                                    : QFileInfo(QFile::decodeName(line.retentionFile.c_str()))
                                          .fileName()
                                          .toStdString()};
        const FileWrite written =
            WriteFitPlot(QFile::decodeName(line.plot.c_str()), line.plotFormat, sums,
                         inputs.table.times, figures, labels);
        if (!written.ok) {
            ReportError(line.subcommand, written.error);
            return kExitFailed;
        }
    }
    const FiguresColumn column{"", figures};
    return WriteToStandardOutput(FiguresText({&column, 1}));
}

int RunFit(const CommandLine& line) {
    // ---- the base set and the measured table
    Inputs inputs;
    if (!ReadInputs(line, inputs)) {
        return kExitFailed;
    }
    const MeasuredTable& table = inputs.table;
    if (static_cast<std::size_t>(line.folds) > table.Size()) {
        ReportError(line.subcommand, "--folds " + std::to_string(line.folds) +
                                         " is more than the " + std::to_string(table.Size()) +
                                         " peptides to share among them");
        return kExitFailed;
    }
    ResidueValues base{};
    for (std::size_t r = 0; r < base.size(); ++r) {
        base[r] = inputs.tables.retention[r + 1];
    }

    // ---- the fit, and the file's text
    const CrossValidatedFit fitted = FitRetention(table, base, line.folds);
    const RetentionFit& fit = fitted.fit;
    const std::string text =
        FittedRetentionText(fit.values, SupportedDecimals(fit), inputs.tables.vertical);
    // In-sample, the figures of the file as "draw chart" reads it back.
    ParameterTables written;
    ParseRetentionText(UpperCaseAscii(text), written);
    const std::vector<double> sums = SumsOf(written, table);
    if (!Varies(sums)) {
        ReportError(line.subcommand,
                    std::string("every peptide holds the same residues; there is nothing to "
                                "fit"));
        return kExitFailed;
    }
    std::vector<double> heldOut = fitted.heldOut;
    for (double& time : heldOut) {
        time -= fit.intercept; // on the scale of the file's sums
    }

    // ---- the file, the notes and the figures out
    for (std::size_t r = 0; r < fit.values.size(); ++r) {
        if (fit.absent[r]) {
            ReportError(line.subcommand, std::string("residue ") + kResidueLetters[r] +
                                             " occurs in no peptide: it keeps the base value " +
                                             FixedText(base[r], 4) + ", scaled to the times (x " +
                                             FixedText(fit.baseScale, 4) +
                                             "): " + FixedText(fit.values[r], 4));
        }
    }
    const FileWrite saved = WriteParameterFile(QFile::decodeName(line.output.c_str()), text);
    if (!saved.ok) {
        ReportError(line.subcommand, saved.error);
        return kExitFailed;
    }
    const std::string folds = std::to_string(line.folds) + "-fold cross-validated";
    const FiguresColumn columns[] = {{"fitted", MeasureFigures(sums, table.times)},
                                     {folds, MeasureFigures(heldOut, table.times)}};
    const std::string a = FixedText(fit.intercept, 3);
    const std::string shift = fit.intercept < 0 ? "minus " + a.substr(1) : "plus " + a;
    return WriteToStandardOutput(
        FiguresText(columns) + "\nintercept " + a +
        ": a parameter file holds no intercept, so a peptide's predicted time is its summed\n"
        "retention " +
        shift +
        ". On the chart every peak moves by that same amount: the order and the\n"
        "spacing of the peaks are those of the predicted times.\n");
}

} // namespace kelvo
