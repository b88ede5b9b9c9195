// The commands of tamvik-cli, in one table: each one's name, its options, its --help text and
// the program that runs it; each program maps the names it runs to their functions. tamvik-cli
// itself links only Qt's core: the commands that talk to the machine are run by
// tamvik-cli-machine (Qt's serial port), the ones that draw, print or play the roll by
// tamvik-cli-media (Qt Gui and the synthesizer), so reading a piece and writing its G-code
// load nothing more.
#pragma once

#include "common/Translation.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik::cli {

using Command_run = int (*)(const std::vector<std::string> &args); // exit code

// The exit codes of every command.
inline constexpr int Exit_success = 0;
inline constexpr int Exit_failure = 1; // a refused piece, a rejected line, a machine gone
inline constexpr int Exit_usage = 2;   // the command line is wrong: nothing was done

// A helper program: its file name (beside tamvik-cli or in its helper folder, see
// Program_data) and the message, saying what it does, when it is missing: %1 its file name,
// %2 the folders looked in.
struct Helper_program {
    std::string_view Name;
    const char *Missing; // marked for translation, translated where it is said
};
inline constexpr Helper_program Machine_helper{
    "tamvik-cli-machine",
    Tr_noop("tamvik-cli: the helper %1 that talks to the machine is not installed (looked in %2)")};
inline constexpr Helper_program Media_helper{
    "tamvik-cli-media", Tr_noop("tamvik-cli: the helper %1 that draws, prints and plays the roll "
                                "is not installed (looked in %2)")};
inline constexpr Helper_program Scan_helper{
    "tamvik-cli-scan", Tr_noop("tamvik-cli: the helper %1 that reads a book from its images is "
                               "not installed (looked in %2)")};

// An option of a command: "--name VALUE", or a flag when Value is empty.
struct Option {
    std::string_view Name;  // "--output"
    std::string_view Short; // "-q", or empty
    std::string_view Value; // what the value is, as --help shows it: "FILE"
    const char *Text;       // one line for --help, marked for translation
    bool Required = false;
    bool Or_previous = false; // given instead of the option before it, not with it
};

struct Command {
    std::string_view Name;
    std::string_view Words; // what follows the options in the usage line: "FILE.mid..."
    // Marked for translation, translated where --help shows them.
    const char *Summary; // its line in tamvik-cli --help
    const char *Description;
    std::span<const Option> Options;
    std::string_view Example;
    int Min_words;                // the words that are no option (files, lines)
    int Max_words;                // -1: no limit
    const Helper_program *Helper; // none: tamvik-cli runs it itself
    bool Number_words = false;    // a word such as -0.1 is a number, not an option
};

// Every command, in the order of --help.
std::span<const Command> Commands();
// The command named `name`, or none.
const Command *Command_named(std::string_view name);

// "Usage: tamvik-cli NAME [--option VALUE]... WORDS", one line.
std::string Usage_line(const Command &command);
// The command's --help: usage, what it does, its options (with --help), an example.
std::string Help_text(const Command &command);
// tamvik-cli --help: the usage, the commands with their summaries, the exit codes.
std::string Program_help();

// A program's own table: the commands it runs, by name.
struct Helper_run {
    std::string_view Name;
    Command_run Run;
};
// The run named `name` in a program's table, or none.
inline const Helper_run *Run_named(std::span<const Helper_run> runs, std::string_view name) {
    for (const Helper_run &run : runs)
        if (run.Name == name)
            return &run;
    return nullptr;
}

int Run_advise(const std::vector<std::string> &args);
int Run_events(const std::vector<std::string> &args);
int Run_gcode(const std::vector<std::string> &args);
// tamvik-cli-machine's (cli/machine/main.cpp).
int Run_command(const std::vector<std::string> &args);
int Run_frame(const std::vector<std::string> &args);
int Run_home(const std::vector<std::string> &args);
int Run_jog(const std::vector<std::string> &args);
int Run_probe(const std::vector<std::string> &args);
int Run_send(const std::vector<std::string> &args);
int Run_unlock(const std::vector<std::string> &args);
int Run_upload(const std::vector<std::string> &args);
// tamvik-cli-media's (cli/media/main.cpp).
int Run_export(const std::vector<std::string> &args);
int Run_play(const std::vector<std::string> &args);
int Run_render(const std::vector<std::string> &args);
// tamvik-cli-scan's (cli/scan/main.cpp).
int Run_scan(const std::vector<std::string> &args);

} // namespace tamvik::cli
