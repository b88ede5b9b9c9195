// tamvik-cli frame: opens a piece as send does and streams the framing of its roll with the
// punch job: the head goes round the rectangle of the roll's moves with the tool off (or a
// laser at --power), then back to the origin, so the user sees where the roll will lie.
#include "cli/Commands.h"
#include "cli/machine/Cli_job.h"
#include "cli/machine/Machine_line.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "machine/Framing.h"
#include "settings/Reglages_values.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace tamvik::cli {

namespace {

// The laser power of "--power S" into `power`; the usage error's reason when it is no whole
// number from 1 to the laser's maximum, empty when good or not given.
std::string Take_power(const Command_line &line, std::optional<int> &power) {
    const auto given = line.Value("--power");
    if (!given)
        return {};
    double value = 0;
    if (!Locale_number_value(*given, ".", value) || value != std::floor(value) || value < 1 ||
        value > Laser_power_max)
        // TRANSLATORS: %2 is the value the user gave
        return Fill(Tr("--power takes a whole number from 1 to %1, not '%2'"),
                    Coordinate_text(Laser_power_max), *given);
    power = static_cast<int>(value);
    return {};
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("frame", args, line))
        return *end;
    const Command &command = *Command_named("frame");
    std::optional<int> power;
    if (const std::string error = Take_power(line, power); !error.empty())
        return Usage_error(command, error);
    Machine_run run("frame", false, true);
    double feed = 0;
    if (std::string error = Take_feed(line, run.Session.Opened.Record, feed);
        !error.empty() || !(error = run.Take_port(line)).empty())
        return Usage_error(command, error);
    if (power && !run.Session.Opened.Record.Is_laser())
        return Usage_error(
            command, Tr("--power is for a laser, and the machine of the settings is a punch"));
    if (!run.Open() || !run.Session.Prepare(line.Words.front()))
        return Exit_failure;
    const std::string frame =
        run.Session.Gcode_folder + run.Session.Opened.Piece.File_title + "_frame.gcode";
    if (const std::string error =
            Write_framing(run.Session.Opened.Generation.Gcode_file, frame, power, feed);
        !error.empty()) {
        std::cerr << "tamvik-cli frame: " << error << "\n";
        return Exit_failure;
    }
    Cli_job job(run);
    return job.Run(job.Job().Send_gcode_file(frame), false);
}

} // namespace

int Run_frame(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
