#include "cli/subcommands.h"

#include "chart/rendering.h"
#include "chart/settings.h"
#include "cli/chartfile.h"
#include "cli/outputstream.h"
#include "cli/outputwriters.h"
#include "files/fastarecords.h"
#include "files/parameterfile.h"
#include "model/asciitext.h"
#include "model/digestion.h"
#include "model/parametertables.h"
#include "model/peptidelines.h"
#include "model/scanlines.h"
#include "model/workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelvo {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("kelvo::Cli", text);
}

QString PathOf(const std::string& argument) {
    return QFile::decodeName(argument.c_str());
}

// Reads one parameter box from the file at path; the error text when it cannot be read.
QString ReadParameterBox(const std::string& path, std::string& box) {
    const QString file = PathOf(path);
    if (QFileInfo(file).isDir()) {
        return CannotRead(file, Tr("it is a directory"));
    }
    ParameterRead read = ReadParameterFile(file);
    if (!read.ok) {
        return read.error;
    }
    box = std::move(read.text);
    return {};
}

} // namespace

QString PrepareWorkspace(const CommandLine& line, Workspace& ws) {
    SetDefaults(ws);
    if (!line.retentionFile.empty()) {
        if (QString error = ReadParameterBox(line.retentionFile, ws.T_rt); !error.isEmpty()) {
            return error;
        }
    }
    if (!line.restrictionFile.empty()) {
        if (QString error = ReadParameterBox(line.restrictionFile, ws.T_rs); !error.isEmpty()) {
            return error;
        }
    }
    if (line.axis) {
        ws.L_h_log = *line.axis;
    }
    if (line.hScale) {
        ws.Th = *line.hScale;
    }
    if (line.vScale) {
        ws.Tv = *line.vScale;
    }
    if (line.fontSize) {
        ws.T_font = *line.fontSize;
    }
    if (line.colour) {
        ws.Option_colour = *line.colour;
    }
    return {};
}

namespace {

std::vector<std::string> InputsOf(const CommandLine& line) {
    return line.inputs.empty() ? std::vector<std::string>{"-"} : line.inputs;
}

// Every input file can be opened: a mistyped name fails before anything is written.
QString CheckInputs(const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (input != "-") {
            const SequenceRecordReader probe(PathOf(input), {});
            if (!probe.Error().isEmpty()) {
                return probe.Error();
            }
        }
    }
    return {};
}

// The exit status once everything is written: a reader that went away is no failure.
int Finish(Subcommand subcommand, OutputStream& out) {
    out.Flush();
    if (out.State() == OutputState::Failed) {
        ReportError(subcommand, out.Error());
        return kExitFailed;
    }
    return kExitDone;
}

// Reads every record of every input in order and hands each to use; stops once out closes.
// The exit status.
template <class Use>
int ForEachRecord(Subcommand subcommand, const std::vector<std::string>& inputs, OutputStream& out,
                  Use&& use) {
    SequenceRecord record;
    for (const std::string& input : inputs) {
        SequenceRecordReader reader(PathOf(input), input);
        while (out.IsOpen() && reader.Next(record)) {
            use(record);
        }
        if (!reader.Error().isEmpty()) {
            out.Flush();
            ReportError(subcommand, reader.Error());
            return kExitFailed;
        }
        if (!out.IsOpen()) {
            break;
        }
    }
    return Finish(subcommand, out);
}

// The record's name in the predict table: the first word of its header, else the file's name.
std::string_view RecordName(const SequenceRecord& record) {
    return record.hasHeader ? RecordIdentifier(record.header) : std::string_view(record.header);
}

// The peptide lists of record after record as the window makes them: typed into the peptide
// box, or cut from the sequence as "make peptide" cuts it. That is MakePeptideAction, but with
// the restriction text parsed once for all records, as it is the same for all of them; parsing
// it for each of a proteome's proteins would take a twentieth of the whole digest. The lists are
// cut straight from the records' texts by the cutter MakePeptides uses, which cleans as it cuts:
// only the sequence box needs the cleaned text, and the program has none. Digest has its lists
// cut with LF line ends right into its output; predict has them as lines, the lines the walk
// "draw chart" makes over the peptide box would find.
class PeptideLists {
  public:
    PeptideLists(const CommandLine& line, Workspace& ws, PeptideLineBreak lineBreak)
        : peptides_(line.peptides), cuts_(!ws.T_rs.empty()),
          cutter_(ParseRestriction(ws), lineBreak) {}

    // The text "make peptide" cuts in record: all of it, or none while the restriction box is
    // empty, as then the action changes nothing.
    std::string_view Sequence(const SequenceRecord& record) const {
        return cuts_ ? std::string_view(record.text) : std::string_view();
    }

    const PeptideCutter& Cutter() const { return cutter_; }

    // True when the lists are read as typed into the peptide box, not cut.
    bool AreTyped() const { return peptides_; }

    // Sets lines to the list of record: typed, the lines the walk over the box visits; cut, the
    // lines of the cut. False when the list is empty, as then "draw chart" draws nothing.
    bool Make(const SequenceRecord& record, PeptideLines& lines) {
        if (!peptides_) {
            cutter_.Split(Sequence(record), lines); // no letters: one empty line, no list
            return lines.starts.back() != 0;
        }
        box_ = UpperCaseAscii(BoxLines(record.text)); // as "draw chart" reads the peptide box
        lines.Clear();
        if (box_.empty()) {
            return false;
        }
        ScanLines(box_, LineFilter::Letter,
                  [&](std::string_view peptide) { lines.AddLine(peptide); });
        lines.Pad();
        return true;
    }

  private:
    // Parses the restriction box into the cut tables as "make peptide" does; the tables.
    static const ParameterTables& ParseRestriction(Workspace& ws) {
        if (!ws.T_rs.empty()) {
            ParseRestrictionText(ws.T_rs, ws.tables);
        }
        return ws.tables;
    }

    bool peptides_;
    bool cuts_;
    PeptideCutter cutter_;
    std::string box_;
};

// The setup shared by the subcommands: the workspace and the inputs, checked.
struct Setup {
    Workspace ws;
    std::vector<std::string> inputs;
    QString error;
};

Setup Prepare(const CommandLine& line) {
    Setup setup;
    setup.inputs = InputsOf(line);
    setup.error = PrepareWorkspace(line, setup.ws);
    if (setup.error.isEmpty()) {
        setup.error = CheckInputs(setup.inputs);
    }
    return setup;
}

} // namespace

void ReportError(Subcommand subcommand, const QString& message) {
    ReportError(subcommand, std::string_view(message.toLocal8Bit().toStdString()));
}

void ReportError(Subcommand subcommand, std::string_view message) {
    std::fprintf(stderr, "kelvo-cli%s%s: %.*s\n", subcommand == Subcommand::None ? "" : " ",
                 subcommand == Subcommand::None ? "" : SubcommandName(subcommand).data(),
                 static_cast<int>(message.size()), message.data());
}

int WriteToStandardOutput(std::string_view text) {
    OutputStream out(STDOUT_FILENO, Tr("standard output"));
    out.Append(text);
    return Finish(Subcommand::None, out);
}

int RunDigest(const CommandLine& line) {
    Setup setup = Prepare(line);
    if (!setup.error.isEmpty()) {
        ReportError(line.subcommand, setup.error);
        return kExitFailed;
    }
    const PeptideLists lists(line, setup.ws, PeptideLineBreak::Lf);
    OutputStream out(STDOUT_FILENO, Tr("standard output"));
    return ForEachRecord(line.subcommand, setup.inputs, out, [&](SequenceRecord& record) {
        WriteDigestRecord(out, record.header, lists.Cutter(), lists.Sequence(record));
    });
}

int RunPredict(const CommandLine& line) {
    Setup setup = Prepare(line);
    if (!setup.error.isEmpty()) {
        ReportError(line.subcommand, setup.error);
        return kExitFailed;
    }
    Workspace& ws = setup.ws;
    // What "draw chart" reads before it draws, read once for all records: the retention box
    // upper-cased and parsed, the scale boxes repaired, the axis.
    const bool retention = !ws.T_rt.empty();
    ws.T_rt = UpperCaseAscii(ws.T_rt);
    ParseRetentionText(ws.T_rt, ws.tables);
    ReadScales(ws);
    const PeakStyle style = CurrentPeakStyle(ws);

    OutputStream out(STDOUT_FILENO, Tr("standard output"));
    PredictTable table(out, ws.tables, style);
    table.WriteColumns();
    PeptideLists lists(line, ws, PeptideLineBreak::CrLf);
    PeptideLines lines;
    return ForEachRecord(line.subcommand, setup.inputs, out, [&](SequenceRecord& record) {
        // "draw chart" draws nothing without a retention text or a peptide list.
        if (!retention || !lists.Make(record, lines)) {
            return;
        }
        if (lists.AreTyped()) {
            table.WriteList(RecordName(record), lines);
        } else {
            table.WriteCut(RecordName(record), lines);
        }
    });
}

int RunChart(const CommandLine& line) {
    Setup setup = Prepare(line);
    if (!setup.error.isEmpty()) {
        ReportError(line.subcommand, setup.error);
        return kExitFailed;
    }
    Workspace& ws = setup.ws;
    const std::string& input = setup.inputs.front();
    SequenceRecordReader reader(PathOf(input), input);
    SequenceRecord record;
    SequenceRecord another;
    if (reader.Next(record) && reader.Next(another)) {
        ReportError(line.subcommand, Tr("%1 holds more than one record; chart draws one")
                                         .arg(input == "-" ? Tr("standard input") : PathOf(input)));
        return kExitFailed;
    }
    if (!reader.Error().isEmpty()) {
        ReportError(line.subcommand, reader.Error());
        return kExitFailed;
    }
    const QString title = QString::fromUtf8(RecordName(record).data(),
                                            static_cast<qsizetype>(RecordName(record).size()));
    if (line.peptides) {
        ws.T_can = BoxLines(record.text);
    } else {
        ws.T_seq = std::move(record.text);
        MakePeptideAction(ws);
    }
    if (ws.T_rt.empty()) {
        ReportError(line.subcommand, Tr("nothing to draw: the retention text is empty"));
        return kExitFailed;
    }
    if (ws.T_can.empty()) {
        ReportError(line.subcommand, Tr("nothing to draw: %1 holds no peptides")
                                         .arg(input == "-" ? Tr("standard input") : PathOf(input)));
        return kExitFailed;
    }
    const FileWrite written = WriteChartFile(ws, PathOf(line.output), line.format, title);
    if (!written.ok) {
        ReportError(line.subcommand, written.error);
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace kelvo
