#pragma once

// What both programs of the command line do with their arguments: read them, print the usage or
// the version when asked, and run the subcommand's handler.
#include "cli/commandline.h"

namespace kelvo {

/// Keeps Qt's remarks off standard error: only its critical and fatal messages are told, as
/// "kelvo-cli: <message>". RunProgram does it first; a program does it earlier when it makes a
/// Qt application before.
void KeepQtQuiet();

/// Runs the command line argc, argv with the handler handlerOf gives for its subcommand; the
/// exit status. A command line that cannot be read is told on standard error.
int RunProgram(int argc, char* argv[], SubcommandHandler (*handlerOf)(Subcommand));

} // namespace kelvo
