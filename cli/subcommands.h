#pragma once

// The subcommands that read sequences, each a short recipe: set up the workspace as the window
// starts, read the inputs record by record, run the window's actions, write the result.
#include "cli/commandline.h"
#include "files/fileio.h"
#include "files/sequencerecordreader.h"
#include "model/peptidelines.h"
#include "model/workspace.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// Exit status of a run that did what it was asked, or whose reader closed standard output.
inline constexpr int kExitDone = 0;
/// Exit status of a run that failed: an input unreadable, an output unwritable.
inline constexpr int kExitFailed = 1;
/// Exit status of a command line that could not be read.
inline constexpr int kExitUsage = 2;

/// Writes the digest of every record of line's inputs on standard output; a failure is told on
/// standard error in one line. Returns the exit status.
int RunDigest(const CommandLine& line);

/// Writes the predict table of every record of line's inputs on standard output, as RunDigest.
int RunPredict(const CommandLine& line);

/// Has the drawing program write the chart of line's one input record into line.output.
/// Returns the exit status, as RunDigest.
int RunChart(const CommandLine& line);

/// Writes text on standard output; the exit status, a failed write told on standard error.
int WriteToStandardOutput(std::string_view text);

/// Tells a failure on standard error: "kelvo-cli <subcommand>: <message>", one line.
void ReportError(Subcommand subcommand, std::string_view message);
void ReportError(Subcommand subcommand, const QString& message);

/// The file name of a command-line argument.
QString PathOf(const std::string& argument);

/// Sets ws up as the window starts, then puts the parameter files and settings of line into
/// its boxes.
FileRead LoadWorkspace(const CommandLine& line, Workspace& ws);

/// A reader for each input, in order.
using SequenceReaders = std::vector<std::unique_ptr<SequenceRecordReader>>;

/// What a subcommand that reads sequences starts from: the workspace and the inputs, opened.
struct RunSetup {
    Workspace ws;
    std::vector<std::string> inputs; ///< as given, "-" when none was
    SequenceReaders readers;
};

/// The workspace and the opened inputs of line, or nothing once a failure is told on standard
/// error.
std::optional<RunSetup> SetUpRun(const CommandLine& line);

/// The record's name in the predict table: the first word of its header, else the file's name.
std::string_view RecordName(const SequenceRecord& record);

/// What "make peptide" cuts of record: its sequence, or nothing when the restriction box is
/// empty (hasRestriction false, as PrepareCut returns), as then it makes no list.
std::string_view TextToCut(const SequenceRecord& record, bool hasRestriction);

/// The peptide list of a record typed into the peptide box, as "draw chart" reads the box: box
/// becomes the box's text and lines the lines its walk visits. False when the box is empty, as
/// then "draw chart" draws nothing.
bool TypedList(const SequenceRecord& record, std::string& box, PeptideLines& lines);

} // namespace kelvo
