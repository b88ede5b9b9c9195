// tamvik-cli: the program's logic behind a command line, for batch work and tests. It links
// no Qt; the commands that talk to the machine, draw or play are run by its helpers.
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "common/Program_data.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace tamvik;
using namespace tamvik::cli;

static constexpr Helper_run Own_runs[] = {
    {"advise", Run_advise},
    {"events", Run_events},
    {"gcode", Run_gcode},
};

static void Print_help() {
    Print("Usage: tamvik-cli COMMAND [ARGS...]\n       tamvik-cli --version\n\nCommands:\n");
    for (const Command &command : Commands())
        Print("  " + std::string(command.Usage) + "\n");
}

// Replaces this process by the helper with the same arguments, so its output and exit code
// are the command's; returns only when the helper cannot be started, saying why.
static int Run_helper(const Helper_program &program, char **argv) {
    const std::string here = Running_executable_folder();
    const std::string name(program.Name);
    const std::string helper = Find_program_helper(name, here);
    if (!helper.empty()) {
        argv[0] = const_cast<char *>(helper.c_str());
        ::execv(helper.c_str(), argv);
        Print_error("tamvik-cli: " + helper + " cannot be started (" + std::strerror(errno) +
                    ")\n");
        return 1;
    }
    std::string text = "tamvik-cli: the helper " + name + " that " + std::string(program.Does) +
                       " is not installed (looked in";
    for (const std::string &folder : Program_helper_folders(here))
        text += " " + folder;
    Print_error(text + ")\n");
    return 1;
}

int main(int argc, char **argv) {
    const Command *command = Command_named(argc > 1 ? argv[1] : "");
    if (command && command->Helper)
        return Run_helper(*command->Helper, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        Print_help();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        Print("tamvik-cli " TAMVIK_VERSION "\n");
        return 0;
    }
    if (const Helper_run *run = Run_named(Own_runs, args[0]))
        return run->Run(std::vector<std::string>(args.begin() + 1, args.end()));
    Print_error("tamvik-cli: unknown command '" + args[0] + "' (see tamvik-cli --help)\n");
    return 2;
}
