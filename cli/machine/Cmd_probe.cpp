// tamvik-cli probe: opens the machine's port and runs the Grbl detection, printing what
// the program adds to its messages; exit 0 when a Grbl answered.
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"

#include <iostream>

namespace tamvik::cli {

static int Probe(std::vector<std::string> args) {
    Cli_platform platform;
    Machine_loop waits;
    Reglages record;
    Take_stored_port(platform.Store, record.AdressePort);
    std::string device, error;
    if (!Take_port_arguments(args, record.AdressePort, device, error) || !args.empty()) {
        std::cerr << "tamvik-cli probe: " << (error.empty() ? "unexpected argument" : error)
                  << "\nUsage: tamvik-cli probe [--port N | --device PATH]\n";
        return 2;
    }
    Machine_link machine(record, waits.Clock, waits.Loop, platform.Messages, platform.Pointer);
    const Machine_opened opened =
        Run_on_loop(waits.Loop, Open_machine(machine.Link, "probe", record.AdressePort, device));
    return opened == Machine_opened::Grbl ? 0 : 1;
}

int Run_probe(const std::vector<std::string> &args) {
    return Probe(args);
}

} // namespace tamvik::cli
