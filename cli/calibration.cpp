#include "cli/calibration.h"

#include "calibration/measuredtable.h"
#include "calibration/reporttext.h"
#include "cli/drawingprogram.h"
#include "cli/subcommands.h"
#include "files/measuredtablefile.h"
#include "files/parameterfile.h"
#include "model/asciitext.h"
#include "model/parametertables.h"
#include "model/residues.h"
#include "model/workspace.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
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
    if (const FileRead read = LoadWorkspace(line, ws); !read.ok) {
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

// The failure when figures are not all numbers: the times are so large that the line or its
// errors lie beyond the range of a double.
constexpr std::string_view kFiguresBeyondRange =
    "the line of these times, or its errors, lie beyond the range of a double; give the times "
    "in a larger unit";

// True when every peptide holds the same residues, each as often: every set then gives them one
// sum, whatever its values.
bool HoldTheSameResidues(const MeasuredTable& table) {
    const auto counts = [&](std::size_t i) {
        std::array<std::size_t, kResidueCount + 1> count{};
        for (const char c : table.Peptide(i)) {
            ++count[static_cast<std::size_t>(ResidueSlot(c))];
        }
        count[0] = 0; // letters that are no residue count for no value of a fit
        return count;
    };
    const auto first = counts(0);
    for (std::size_t i = 1; i < table.Size(); ++i) {
        if (counts(i) != first) {
            return false;
        }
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

} // namespace

std::optional<Evaluation> EvaluateSet(const CommandLine& line) {
    // ---- the set and the measured table
    Inputs inputs;
    if (!ReadInputs(line, inputs)) {
        return std::nullopt;
    }
    // ---- the sums and their figures
    Evaluation evaluation;
    evaluation.sums = SumsOf(inputs.tables, inputs.table);
    if (!Varies(evaluation.sums)) {
        ReportError(line.subcommand, "every peptide has the same summed retention, " +
                                         FixedText(evaluation.sums.front(), 4) +
                                         "; the set predicts no order");
        return std::nullopt;
    }
    evaluation.times = std::move(inputs.table.times);
    evaluation.timeUnit = std::move(inputs.table.timeUnit);
    evaluation.figures = MeasureFigures(evaluation.sums, evaluation.times);
    if (!IsFinite(evaluation.figures)) {
        ReportError(line.subcommand, kFiguresBeyondRange);
        return std::nullopt;
    }
    return evaluation;
}

int WriteFigures(const FitFigures& figures) {
    const FiguresColumn column{"", figures};
    return WriteToStandardOutput(FiguresText({&column, 1}));
}

int RunEvaluate(const CommandLine& line) {
    if (!line.plot.empty()) {
        return RunInDrawingProgram(line); // only it loads what drawing text needs
    }
    const std::optional<Evaluation> evaluation = EvaluateSet(line);
    return evaluation ? WriteFigures(evaluation->figures) : kExitFailed;
}

int RunFit(const CommandLine& line) {
    // ---- the base set and the measured table
    Inputs inputs;
    if (!ReadInputs(line, inputs)) {
        return kExitFailed;
    }
    const MeasuredTable& table = inputs.table;
    if (line.folds > table.Size()) {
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
    // A parameter file's values are read back as floats.
    if (std::any_of(fit.values.begin(), fit.values.end(), [](double value) {
            return !(std::abs(value) <= std::numeric_limits<float>::max());
        })) {
        ReportError(line.subcommand,
                    std::string_view("the fitted values lie beyond the +-3.4E38 a parameter file "
                                     "holds; give the times in a larger unit"));
        return kExitFailed;
    }
    const int decimals = SupportedDecimals(fit);
    const std::string text = FittedRetentionText(fit.values, decimals, inputs.tables.vertical);
    // In-sample, the figures of the file as "draw chart" reads it back.
    ParameterTables written;
    ParseRetentionText(UpperCaseAscii(text), written);
    const std::vector<double> sums = SumsOf(written, table);
    if (!Varies(sums)) {
        ReportError(line.subcommand,
                    HoldTheSameResidues(table)
                        ? std::string("every peptide holds the same residues; there is nothing to "
                                      "fit")
                        : "at the " + std::to_string(decimals) +
                              " decimals of a parameter file the fitted values give every "
                              "peptide the same sum; give the times in a smaller unit");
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
    if (!IsFinite(columns[0].figures) || !IsFinite(columns[1].figures)) {
        ReportError(line.subcommand, kFiguresBeyondRange);
        return kExitFailed;
    }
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
