// kelvo-cli-draw: kelvo-cli with the graphics libraries, for the subcommands that draw. kelvo-cli
// hands such a command line over to it unchanged.
#include "cli/drawing.h"
#include "cli/program.h"

#include <QGuiApplication>
#include <QtGlobal>

int main(int argc, char* argv[]) {
    kelvo::KeepQtQuiet();
    // Text needs a QGuiApplication; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int guiArgc = 1;
    char* guiArgv[] = {argv[0], nullptr};
    const QGuiApplication app(guiArgc, guiArgv);
    return kelvo::RunProgram(argc, argv, kelvo::DrawingHandlerOf);
}
