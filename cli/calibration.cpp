#include "cli/calibration.h"

#include "calibration/measuredtable.h"
#include "calibration/modeltokens.h"
#include "calibration/reporttext.h"
#include "calibration/sequencemodel.h"
#include "cli/drawingprogram.h"
#include "cli/subcommands.h"
#include "files/measuredtablefile.h"
#include "files/modelfilefile.h"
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

// The letters of a table's modified peptides as their residues: an oxidised M scores as M, an
// acetylated N-terminus adds nothing. A peptide the model refused keeps the letters it was read
// with.
void ScoreModifiedAsResidues(MeasuredTable& table) {
    std::string letters;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const std::string_view tokens = table.Tokens(i);
        if (tokens.empty()) {
            letters += table.Peptide(i);
        }
        AppendResidues(tokens, letters);
        ends.push_back(letters.size());
    }
    table.letters = std::move(letters);
    table.ends = std::move(ends);
}

// Leaves out of a table the peptides the model refused, so that peptide i has its tokens.
void KeepModelPeptides(MeasuredTable& table) {
    MeasuredTable kept;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const std::string_view tokens = table.Tokens(i);
        if (tokens.empty()) {
            continue;
        }
        kept.letters += table.Peptide(i);
        kept.ends.push_back(kept.letters.size());
        kept.tokens += tokens;
        kept.tokenEnds.push_back(kept.tokens.size());
        kept.times.push_back(table.times[i]);
    }
    table.letters = std::move(kept.letters);
    table.ends = std::move(kept.ends);
    table.tokens = std::move(kept.tokens);
    table.tokenEnds = std::move(kept.tokenEnds);
    table.times = std::move(kept.times);
}

// Reads the set and the table; false, the failure told, when either cannot be used. For a
// model, the peptides it refuses are left out.
bool ReadInputs(const CommandLine& line, Inputs& inputs, bool forModel) {
    const Subcommand command = line.subcommand;
    Workspace ws;
    if (const FileRead read = LoadWorkspace(line, ws); !read.ok) {
        ReportError(command, read.error);
        return false;
    }
    ParseRetentionText(UpperCaseAscii(ws.T_rt), inputs.tables);

    const std::string& path = line.inputs.front();
    MeasuredRead read = ReadMeasuredTable(path, {line.maxPep, line.minScore});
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
    if (!table.headerProblem.empty()) {
        ReportError(command, name + ": " + table.headerProblem);
    } else if (table.skipped > 0) {
        ReportError(command, name + ": skipped " + std::to_string(table.skipped) +
                                 (table.skipped == 1 ? " row" : " rows") +
                                 " whose time is no number or whose peptide has no letter" +
                                 (table.columnsTaken.empty() ? std::string()
                                                             : " (" + table.columnsTaken + ")"));
    }
    if (!table.filterProblem.empty()) {
        ReportError(command, name + ": " + table.filterProblem);
    }
    if (table.header == MeasuredHeader::MaxQuant) {
        const std::string filtered =
            table.filtered == 0
                ? std::string()
                : ", and " + std::to_string(table.filtered) + " rows by --max-pep and --min-score";
        ReportError(command, name + ": left out " + std::to_string(table.reverse) +
                                 " reverse and " + std::to_string(table.contaminants) +
                                 " contaminant rows" + filtered + "; " +
                                 std::to_string(table.repeats) +
                                 " rows repeat a peptide, which takes the median of its rows' "
                                 "times");
    }
    if (forModel) {
        if (table.refused > 0) {
            ReportError(command, name + ": left " + std::to_string(table.refused) +
                                     (table.refused == 1 ? " peptide" : " peptides") +
                                     " out of the model; " + table.firstRefusal);
        }
        KeepModelPeptides(inputs.table);
    } else if (table.modified > 0) {
        ScoreModifiedAsResidues(inputs.table);
        ReportError(command, name + ": " + std::to_string(table.modified) +
                                 (table.modified == 1 ? " peptide holds" : " peptides hold") +
                                 " modified residues; the retention set scores each as its "
                                 "residue");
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
    if (!ReadInputs(line, inputs, !line.modelKind.empty() || !line.modelFile.empty())) {
        return std::nullopt;
    }
    // ---- the sums, or the model's times, and their figures
    Evaluation evaluation;
    if (!line.modelFile.empty()) {
        const ModelFileRead model = ReadModelFile(PathOf(line.modelFile));
        if (!model.ok) {
            ReportError(line.subcommand, model.error);
            return std::nullopt;
        }
        std::vector<double> times;
        for (std::size_t i = 0; i < inputs.table.Size(); ++i) {
            const double predicted = PredictTime(model.model, inputs.table.Tokens(i));
            if (std::isfinite(predicted)) { // a peptide with a token the model lacks has none
                evaluation.sums.push_back(predicted);
                times.push_back(inputs.table.times[i]);
            }
        }
        if (evaluation.sums.size() < inputs.table.Size()) {
            ReportError(line.subcommand,
                        std::to_string(inputs.table.Size() - evaluation.sums.size()) +
                            " peptides hold a residue the model was not fitted to and are left "
                            "out");
        }
        if (evaluation.sums.size() < 2 || !Varies(times)) {
            ReportError(line.subcommand,
                        std::string_view("the model scores too few of the peptides to weigh"));
            return std::nullopt;
        }
        inputs.table.times = std::move(times);
        evaluation.model = true;
    } else {
        evaluation.sums = SumsOf(inputs.tables, inputs.table);
    }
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

namespace {

// fit --model: the sequence model of the table's peptides, into line.output.
int FitModel(const CommandLine& line, const MeasuredTable& table) {
    // ---- the fit
    std::vector<std::string> peptides;
    peptides.reserve(table.Size());
    for (std::size_t i = 0; i < table.Size(); ++i) {
        peptides.emplace_back(table.Tokens(i));
    }
    const ModelChoice choice = line.modelKind == "small"  ? ModelChoice::Small
                               : line.modelKind == "full" ? ModelChoice::Full
                                                          : ModelChoice::Auto;
    const SequenceFit fit = FitSequenceModel(peptides, table.times, choice, table.timeUnit);
    if (!fit.error.empty()) {
        ReportError(line.subcommand, fit.error);
        return kExitFailed;
    }
    const SequenceModel& model = fit.model;
    std::vector<double> fitted;
    fitted.reserve(peptides.size());
    for (const std::string& peptide : peptides) {
        fitted.push_back(PredictTime(model, peptide));
    }

    // ---- the file and the figures out
    const FileWrite saved = WriteModelFile(PathOf(line.output), model);
    if (!saved.ok) {
        ReportError(line.subcommand, saved.error);
        return kExitFailed;
    }
    const FiguresColumn columns[] = {
        {"fitted", MeasureFigures(fitted, table.times)},
        {"5-fold cross-validated", MeasureFigures(fit.heldOut, table.times)}};
    char lambda[64];
    const auto written = std::to_chars(lambda, lambda + sizeof lambda, model.lambda);
    const std::string kind = model.kind == ModelKind::Full ? "full" : "small";
    return WriteToStandardOutput(
        FiguresText(columns) + "\nmodel " + kind + ", alphabet " + ModelAlphabet(model) +
        ", penalty " + std::string(lambda, written.ptr) + ", output curve of " +
        std::to_string(model.curve.knots.size()) + " knots; sum is the predicted time\n");
}

} // namespace

int RunFit(const CommandLine& line) {
    // ---- the base set and the measured table
    Inputs inputs;
    if (!ReadInputs(line, inputs, !line.modelKind.empty() || !line.modelFile.empty())) {
        return kExitFailed;
    }
    const MeasuredTable& table = inputs.table;
    if (!line.modelKind.empty()) {
        return FitModel(line, table);
    }
    if (line.folds > table.Size()) {
        ReportError(line.subcommand, "--folds " + std::to_string(line.folds) +
                                         " is more than the " + std::to_string(table.Size()) +
                                         " peptides to share among them");
        return kExitFailed;
    }
    const ResidueValues base = RetentionValuesOf(inputs.tables);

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
