#include "cli/program.h"

#include "cli/subcommands.h"
#include "model/version.h"

#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kelvo {

namespace {

// The program speaks on standard error only for itself, in one line a failure: Qt's remarks (a
// missing runtime folder of the platform, a file engine's complaint) are no business of a
// pipeline.
void TellOnlyFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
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

} // namespace

void KeepQtQuiet() {
    qInstallMessageHandler(TellOnlyFailures);
}

int RunProgram(int argc, char* argv[], SubcommandHandler (*handlerOf)(Subcommand)) {
    // A closed pipe then shows as a failed write, which ends the program quietly.
    std::signal(SIGPIPE, SIG_IGN);
    KeepQtQuiet();
    AllowAllOpenFiles();

    CommandLineParse parse = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    CommandLine& line = parse.line;
    line.arguments.assign(argv, argv + argc);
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
    if (line.listEnzymes) {
        return WriteToStandardOutput(EnzymeListText());
    }
    const SubcommandHandler run = handlerOf(line.subcommand);
    return run != nullptr ? run(line) : kExitUsage;
}

} // namespace kelvo
