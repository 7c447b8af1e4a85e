#include "cli/drawingprogram.h"

#include "cli/subcommands.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace kelvo {

std::string DrawingProgramPath() {
    std::string self(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", self.data(), self.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= self.size()) {
        return {};
    }
    self.resize(static_cast<std::size_t>(size));
    return self.substr(0, self.rfind('/') + 1) + KELVO_DRAWING_PROGRAM;
}

int RunInDrawingProgram(const CommandLine& line) {
    const std::string program = DrawingProgramPath();
    std::vector<char*> argv;
    argv.reserve(line.arguments.size() + 1);
    for (const std::string& argument : line.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    if (!program.empty()) {
        ::execv(program.c_str(), argv.data());
    }
    const int error = program.empty() ? ENOENT : errno;
    ReportError(line.subcommand,
                "cannot start the drawing program " +
                    (program.empty() ? std::string(KELVO_DRAWING_PROGRAM) : program) + ": " +
                    std::strerror(error));
    return kExitFailed;
}

} // namespace kelvo
