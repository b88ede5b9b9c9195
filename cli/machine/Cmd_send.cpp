// tamvik-cli send: opens a piece (or a resume file) by the program's road and streams its
// G-code file to Grbl with the punch job, as "Punch" does, without a window. Ctrl-C
// cancels the way the Stop button does.
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "cli/machine/Cli_job.h"
#include "cli/machine/Machine_run.h"
#include "common/Atomic_file.h"
#include "common/Translation.h"
#include "midi/Midi_conversion.h"

#include <filesystem>
#include <iostream>

namespace tamvik::cli {

namespace {

// A piece read from standard input is kept in the cache folder: its resume file goes next to
// it, to finish the roll from.
std::string Keep_standard_input(std::string &error) {
    std::vector<uint8_t> bytes;
    if (!Read_standard_input(bytes, Midi_size_max, error))
        return {};
    const std::string folder = Cache_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + Standard_input_piece + ".mid";
    error = Write_file_atomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    return error.empty() ? path : std::string();
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("send", args, line))
        return *end;
    const bool simulate = line.Has("--simulate");
    Machine_run run("send", line.Has("--quiet"), true);
    if (const std::string error = run.Take_port(line); !error.empty())
        return Usage_error(*Command_named("send"), error);
    std::string file = line.Words.front();
    if (file == Standard_stream_name) {
        std::string error;
        file = Keep_standard_input(error);
        if (file.empty()) {
            std::cerr << "tamvik-cli send: -: " << error << "\n";
            return Exit_failure;
        }
    } else if (!std::filesystem::is_regular_file(file)) {
        std::cerr << "tamvik-cli send: " << Fill(Tr("cannot read %1"), file) << "\n";
        return Exit_failure;
    }
    run.Session.Platform.Messages.Release();
    if (!simulate && !run.Open())
        return Exit_failure;
    // A G-code file (the folding file) is streamed as it is written; a piece is opened first.
    const bool gcode = file.ends_with(".gcode") || file.ends_with(".nc");
    if (!gcode && !run.Session.Prepare(file))
        return Exit_failure;

    Cli_job job(run);
    Punch_job &work = job.Job();
    if (simulate)
        work.Simulation_mode_Click();
    return job.Run(gcode ? work.Send_gcode_file(std::filesystem::absolute(file).string())
                         : work.Punch_button_Click(),
                   true);
}

} // namespace

int Run_send(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
