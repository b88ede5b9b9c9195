#include "cli/Commands.h"

namespace tamvik::cli {

std::vector<Command> &Registered_commands() {
    static std::vector<Command> commands;
    return commands;
}

} // namespace tamvik::cli
