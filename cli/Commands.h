// The subcommands of tamvik-cli and of its helper tamvik-cli-media. Each Cmd_*.cpp registers
// one with a static Command_registration, so adding a subcommand touches no other file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamvik::cli {

struct Command {
    std::string Name;
    std::string Usage;   // one line for --help
    std::function<int(const std::vector<std::string> &args)> Run; // exit code
};

std::vector<Command> &Registered_commands();

struct Command_registration {
    explicit Command_registration(Command command) {
        Registered_commands().push_back(std::move(command));
    }
};

} // namespace tamvik::cli
