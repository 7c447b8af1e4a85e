#pragma once

// kelvo-cli run as a user runs it, for the tests of its subcommands: the built program started
// with arguments and standard input, its output, messages and exit status kept.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kelvo {

/// The built program.
inline const QString kProgram = QStringLiteral(KELVO_CLI_PATH);

/// A fixture file of tests/cli.
inline QString Fixture(const char* name) {
    return QStringLiteral(KELVO_CLI_FIXTURES "/") + QLatin1String(name);
}

/// What one run of the program gave.
struct Outcome {
    int status = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

/// Runs kelvo-cli with arguments and input on standard input, in an environment without
/// QT_QPA_PLATFORM: the program must find its own way without a display. Its standard output
/// goes to outputFile when given; fileSizeLimit, when not 0, makes its writes fail beyond it.
inline Outcome RunCli(const QStringList& arguments, const QByteArray& input = {},
                      const QString& outputFile = {}, int fileSizeLimit = 0) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    if (fileSizeLimit > 0) {
        // Writes beyond the limit then fail as on a full disk, for root too.
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(kProgram, arguments);
    EXPECT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120'000));
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace kelvo
