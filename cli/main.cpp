// kelvo-cli: the digestion, scores and chart of kelvo for files and pipelines.
#include "cli/calibration.h"
#include "cli/commandline.h"
#include "cli/subcommands.h"
#include "model/version.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The program speaks on standard error only for itself, in one line a failure: Qt's remarks (a
// missing runtime folder of the platform, a file engine's complaint) are no business of a
// pipeline.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kelvo-cli: %s\n", message.toLocal8Bit().constData());
    }
}

// Every input is opened before anything is written, so a long list of files needs as many
// open files as the system lets the program have.
void AllowAllOpenFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Runs run(line) with a QGuiApplication, which text needs.
int RunWithGui(int (*run)(const kelvo::CommandLine&), const kelvo::CommandLine& line,
               char* programName) {
    // Text needs a QGuiApplication; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int guiArgc = 1;
    char* guiArgv[] = {programName, nullptr};
    const QGuiApplication app(guiArgc, guiArgv);
    return run(line);
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelvo;
    // A closed pipe then shows as a failed write, which ends the program quietly.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(KeepQtQuiet);
    AllowAllOpenFiles();

    const CommandLineParse parse =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const CommandLine& line = parse.line;
    if (!parse.error.empty()) {
        const std::string help =
            line.subcommand == Subcommand::None
                ? "kelvo-cli --help"
                : "kelvo-cli " + std::string(SubcommandName(line.subcommand)) + " --help";
        ReportError(line.subcommand, parse.error + " (see " + help + ")");
        return kExitUsage;
    }
    if (line.help) {
        return WriteToStandardOutput(UsageText(line.subcommand));
    }
    if (line.version) {
        return WriteToStandardOutput("kelvo-cli " + std::string(kVersion) + "\n");
    }
    switch (line.subcommand) {
    case Subcommand::Digest:
        return RunDigest(line);
    case Subcommand::Predict:
        return RunPredict(line);
    case Subcommand::Chart:
        return RunWithGui(RunChart, line, argv[0]);
    case Subcommand::Evaluate:
        // Only the plot draws text.
        return line.plot.empty() ? RunEvaluate(line) : RunWithGui(RunEvaluate, line, argv[0]);
    case Subcommand::Fit:
        return RunFit(line);
    case Subcommand::None:
        break;
    }
    return kExitUsage;
}
