// tamvik-cli: the program's logic behind a command line, for batch work and tests. It links
// only Qt's core; the commands that talk to the machine, draw or play are run by its helpers.
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "common/Program_data.h"
#include "common/Translation.h"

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

// Replaces this process by the helper with the same arguments, so its output and exit code
// are the command's; returns only when the helper cannot be started, saying why.
static int Run_helper(const Helper_program &program, char **argv) {
    const std::string here = Running_executable_folder();
    const std::string name(program.Name);
    const std::string helper = Find_program_helper(name, here);
    if (!helper.empty()) {
        argv[0] = const_cast<char *>(helper.c_str());
        ::execv(helper.c_str(), argv);
        const std::string why = std::strerror(errno);
        Print_error(Fill(Tr("tamvik-cli: %1 cannot be started (%2)"), helper, why) + "\n");
        return Exit_failure;
    }
    std::string folders;
    for (const std::string &folder : Program_helper_folders(here))
        folders += (folders.empty() ? "" : " ") + folder;
    Print_error(Fill(Tr(program.Missing), name, folders) + "\n");
    return Exit_failure;
}

int main(int argc, char **argv) {
    Start_translation();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Print_error(Program_help());
        return Exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        Print(Program_help());
        return Exit_success;
    }
    if (args[0] == "--version") {
        Print("tamvik-cli " TAMVIK_VERSION "\n");
        return Exit_success;
    }
    const Command *command = Command_named(args[0]);
    if (!command) {
        Print_error(Fill(Tr("tamvik-cli: unknown command '%1' (see tamvik-cli --help)"), args[0]) +
                    "\n");
        return Exit_usage;
    }
    const std::vector<std::string> words(args.begin() + 1, args.end());
    // Answered here for every command: no helper is started, no port opened, for a help.
    if (Asks_for_help(words)) {
        Print(Help_text(*command));
        return Exit_success;
    }
    if (command->Helper)
        return Run_helper(*command->Helper, argv);
    return Run_named(Own_runs, args[0])->Run(words);
}
