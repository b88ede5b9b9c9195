// tamvik-cli gcode: the program's road for each MIDI file (convert, width search,
// generation) with the user's stored settings; the flags change this run only.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "cli/Option_values.h"
#include "cli/Roll_choice_options.h"

namespace tamvik::cli {

namespace {

struct Gcode_options {
    std::string Machine;
    std::string Scale;
    std::string Output;
    std::vector<std::string> Files;
};

bool Parse(const std::vector<std::string> &args, Gcode_options &options) {
    if (!Read_options(args,
                      {{"--machine", &options.Machine},
                       {"--scale", &options.Scale},
                       {"--output", &options.Output}},
                      options.Files))
        return false;
    return !options.Files.empty() && (options.Output.empty() || options.Files.size() == 1);
}

int Run(const std::vector<std::string> &args) {
    Gcode_options options;
    Roll_choice_options roll;
    std::vector<std::string> rest = args;
    if (!Take_roll_choices(rest, roll) || !Parse(rest, options)) {
        Print_error("usage: tamvik-cli gcode [--machine laser|punch] [--scale NAME] "
                    "[--output FILE] [--merge-overlaps] [--min-gap MM] [--order bands|shortest] "
                    "FILE.mid...\n       (--output takes a single file)\n");
        return 2;
    }
    Cli_session session;
    if ((!options.Machine.empty() && !session.Choose_machine(options.Machine)) ||
        (!options.Scale.empty() && !session.Choose_scale(options.Scale)))
        return 2;
    Apply_roll_choices(roll, session.Opened.Record);
    int status = 0;
    for (const std::string &file : options.Files) {
        // The file goes straight to --output, written whole beside it and put in its place.
        if (!session.Prepare(file, options.Output))
            status = 1; // the reason is on standard error
    }
    return status;
}

} // namespace

int Run_gcode(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
