// A tamvik-cli run that talks to the machine over the program's stored settings: its session,
// the port its command line names, the one loop, and the link to Grbl with its messages.
#pragma once

#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Terminal_progress.h"

#include <string>
#include <utility>

namespace tamvik::cli {

class Machine_run {
  public:
    // The stored settings and port of the run of `command`. Its report goes to standard output
    // (nowhere when `quiet`), held until the machine is opened or a piece prepared; with
    // `progress` and a terminal on standard error, a progress line stays below it. The G-code
    // it writes is a working file in the cache folder: the user's copies stay as they were.
    // send, frame, jog, unlock, home.
    explicit Machine_run(std::string command, bool quiet = false, bool progress = false);
    Machine_run(const Machine_run &) = delete;
    Machine_run &operator=(const Machine_run &) = delete;

    // "--port N" or "--device PATH" over the stored port; the reason for the usage error,
    // empty when they are good.
    std::string Take_port(const Command_line &line);
    // Lets the report through, opens the port and detects Grbl; false with the reason on
    // standard error.
    bool Open();
    // The port as the user named it, for the errors.
    std::string Port() const;
    // Runs `task` on the loop until it returns.
    template <typename T> T Run(Task<T> task) { return Run_on_loop(Waits.Loop, std::move(task)); }

    const std::string Command;
    Cli_session Session;
    std::string Device; // the --device path, which names the port in errors
    Terminal_progress Messages;
    Machine_loop Waits;
    Machine_link Machine;
};

} // namespace tamvik::cli
