// A tamvik-cli command line read by its command's options (Commands.h): the options given,
// the other words (files, lines to send), and the usage error said the same way everywhere.
#pragma once

#include "cli/Commands.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamvik::cli {

struct Command_line {
    std::vector<std::pair<std::string, std::string>> Given; // option name, value ("" for a flag)
    std::vector<std::string> Words;
    bool Help = false; // -h or --help: nothing else is done

    // The value of the option's last use, or none.
    std::optional<std::string> Value(std::string_view name) const;
    bool Has(std::string_view name) const;
};

// Reads `args` by the command's table: "--name VALUE", "--name=VALUE", flags, "-" and the
// words after "--" as words, and a negative number as a word for a command that takes
// numbers (jog). False with the reason for an option the command does not take, one without
// its value, a required one missing, or too few or too many words.
bool Read_command_line(const Command &command, const std::vector<std::string> &args,
                       Command_line &line, std::string &error);

// True when the words ask for help ("-h" or "--help" before any "--"): tamvik-cli answers
// it before starting a helper.
bool Asks_for_help(const std::vector<std::string> &args);

// Says "tamvik-cli NAME: ERROR", the usage line and where the help is on standard error;
// returns Exit_usage.
int Usage_error(const Command &command, std::string_view error);

// Reads the command line of the command `name`: the exit code when the run ends here (its
// help printed, or a usage error), else none.
std::optional<int> Read_or_end(std::string_view name, const std::vector<std::string> &args,
                               Command_line &line);

} // namespace tamvik::cli
