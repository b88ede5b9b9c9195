/*
 * Turns an upload command into avrdude's arguments in two forms: plain strings for a child
 * process, and a quoted line inside a shell script. Both walk the same argument list, so a change
 * to an option reaches the two together.
 */
#include "firmware/Script_avrdude.h"

#include "common/Atomic_file.h"

#include <filesystem>

namespace tamvik {

namespace {

// One avrdude argument: an option, then a path (quoted in the script), then the rest.
struct Argument {
    // Kept in three parts so that only the path is quoted: "-P" with /dev/ttyUSB0 runs as
    // -P/dev/ttyUSB0 and is scripted as -P'/dev/ttyUSB0'.
    std::string Option;
    std::string Path = {};
    std::string Suffix = {};
};

std::vector<Argument> Avrdude_line(const Upload_command &c) {
    return {{"-v"},
            {"-pm328p"},
            {"-carduino"},
            {"-P", c.Device},
            {"-b" + c.Baud},
            {"-D"},
            {"-Uflash:w:", c.Image, ":i"}};
}

} // namespace

std::vector<std::string> Arguments_avrdude(const Upload_command &command) {
    std::vector<std::string> arguments;
    for (const Argument &a : Avrdude_line(command))
        arguments.push_back(a.Option + a.Path + a.Suffix);
    return arguments;
}

// Single quotes make sh take everything literally except a single quote, which closes the word,
// adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote_for_sh(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Script_text(const Upload_command &command) {
    std::string line = Avrdude_program;
    for (const Argument &a : Avrdude_line(command))
        line += " " + a.Option + (a.Path.empty() ? "" : Quote_for_sh(a.Path)) + a.Suffix;
    return "#!/bin/sh\n"
           "cd " +
           Quote_for_sh(command.Uploader_folder) + " || exit 1\n" + line +
           "\n"
           "printf 'Press Enter to close. '; read -r answer\n";
}

std::string Write_script(const std::string &path, const Upload_command &command) {
    if (std::string problem = Write_file_atomically(path, Script_text(command)); !problem.empty())
        return problem;
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add, ec);
    return {};
}

} // namespace tamvik
