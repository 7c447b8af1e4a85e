#pragma once

// The three subcommands, each a short recipe: set up the workspace as the window starts, read
// the inputs record by record, run the window's actions, write the result.
#include "cli/commandline.h"
#include "files/fileio.h"
#include "model/workspace.h"

#include <QString>
#include <string_view>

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

/// Writes the chart of line's one input record into line.output, as RunDigest; needs a
/// QGuiApplication.
int RunChart(const CommandLine& line);

/// Writes text on standard output; the exit status, a failed write told on standard error.
int WriteToStandardOutput(std::string_view text);

/// Tells a failure on standard error: "kelvo-cli <subcommand>: <message>", one line.
void ReportError(Subcommand subcommand, std::string_view message);
void ReportError(Subcommand subcommand, const QString& message);

/// Sets ws up as the window starts, then puts the parameter files and settings of line into
/// its boxes.
FileRead PrepareWorkspace(const CommandLine& line, Workspace& ws);

} // namespace kelvo
