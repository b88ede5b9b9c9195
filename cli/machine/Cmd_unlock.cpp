// tamvik-cli unlock: Grbl's kill alarm lock ($X), as the window's Unlock button sends it.
#include "cli/Commands.h"
#include "cli/machine/Machine_line.h"

namespace tamvik::cli {

int Run_unlock(const std::vector<std::string> &args) {
    return Run_machine_line("unlock", args, [](const Command_line &, std::string &grbl_line) {
        grbl_line = "$X";
        return std::string();
    });
}

} // namespace tamvik::cli
