// tamvik-cli gcode: the program's road for each MIDI file (convert, width search,
// generation) with the user's stored settings; the flags change this run only.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "cli/Roll_choice_options.h"
#include "cli/Standard_streams.h"
#include "common/Translation.h"

namespace tamvik::cli {

namespace {

// Checks that need no settings come before the session is built. A usage error ends the run before
// any piece is touched, whereas a piece that fails lets the following ones go on.
int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("gcode", args, line))
        return *end;
    const Command &command = *Command_named("gcode");
    const std::optional<std::string> output = line.Value("--output");
    // Several pieces would overwrite one another in the one named file.
    if (output && line.Words.size() > 1)
        return Usage_error(command, Tr("--output takes a single MIDI file"));
    Roll_choice_options roll;
    if (const std::string error = Take_roll_choices(line, roll); !error.empty())
        return Usage_error(command, error);
    Cli_session session("gcode");
    std::optional<Output_target> target;
    if (output)
        target.emplace(*output, ".gcode");
    const bool to_standard_output = target && target->To_standard_output();
    // Set before the first Prepare, which releases the held messages to this stream; with --output
    // - the G-code has standard output to itself.
    session.Platform.Messages.Stream = Report_to(line.Has("--quiet"), to_standard_output);
    std::string error;
    if (const auto machine = line.Value("--machine"))
        error = session.Choose_machine(*machine);
    // Skipped after a machine error, which would otherwise be replaced by the scale's result.
    if (const auto scale = line.Value("--scale"); scale && error.empty())
        error = session.Choose_scale(*scale);
    if (!error.empty())
        return Usage_error(command, error);
    if (target && target->Path().empty()) {
        Print_error("tamvik-cli gcode: " + target->Error() + "\n");
        return Exit_failure;
    }
    // Parsed earlier but stored here, since building the session loads the record and would
    // overwrite them.
    Apply_roll_choices(roll, session.Opened.Record);
    int status = Exit_success;
    for (const std::string &file : line.Words) {
        // The file goes straight to --output, written whole beside it and put in its place.
        if (!session.Prepare(file, {target ? target->Path() : std::string()})) {
            // The failure is remembered: with three files and a bad second one, the third is still
            // made and the exit code is Exit_failure.
            status = Exit_failure;
            continue;
        }
        if (to_standard_output && !target->Deliver()) {
            Print_error("tamvik-cli gcode: " + target->Error() + "\n");
            status = Exit_failure;
            continue;
        }
        session.Platform.Messages.Append_line(
            to_standard_output ? std::string(Tr("G-code file: standard output"))
                               : Fill(Tr("G-code file: %1"), session.Opened.Generation.Gcode_file));
    }
    return status;
}

} // namespace

int Run_gcode(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
