// kelvo-cli: the digestion, scores and chart of kelvo for files and pipelines. It links no
// graphics library; a subcommand that draws runs in kelvo-cli-draw (drawmain.cpp).
#include "cli/commandline.h"
#include "cli/program.h"

int main(int argc, char* argv[]) {
    return kelvo::RunProgram(argc, argv, kelvo::HandlerOf);
}
