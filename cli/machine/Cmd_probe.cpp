// tamvik-cli probe: opens the machine's port and runs the Grbl detection, printing what
// the program adds to its messages; exit 0 when a Grbl answered.
#include "cli/Cli_platform.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"

namespace tamvik::cli {

static int Probe(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("probe", args, line))
        return *end;
    Cli_platform platform;
    Machine_loop waits;
    Reglages record;
    Take_stored_port(platform.Store, record.AdressePort);
    std::string device;
    if (const std::string error = Take_port_options(line, record.AdressePort, device);
        !error.empty())
        return Usage_error(*Command_named("probe"), error);
    Machine_link machine(record, waits.Clock, waits.Loop, platform.Messages, platform.Pointer);
    const Machine_opened opened =
        Run_on_loop(waits.Loop, Open_machine(machine.Link, "probe", record.AdressePort, device));
    return opened == Machine_opened::Grbl ? Exit_success : Exit_failure;
}

int Run_probe(const std::vector<std::string> &args) {
    return Probe(args);
}

} // namespace tamvik::cli
