/*
 * Sets up what a machine command shares, from stored settings to the Grbl link, and opens that
 * link on the loop. Take_port must come before Open, which uses the address and device path it
 * leaves behind.
 */
#include "cli/machine/Machine_run.h"

#include "cli/Standard_streams.h"
#include "cli/machine/Port_arguments.h"

#include <iostream>
#include <unistd.h>

namespace tamvik::cli {

// Members are built in the header's order: Session reads the member Command, since the parameter
// has been moved from, and Machine needs Session, Messages and Waits before it.
Machine_run::Machine_run(std::string command, bool quiet, bool progress)
    : Command(std::move(command)), Session(Command),
      Messages(Session.Platform.Messages,
               progress && !quiet && isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr),
      Machine(Session.Opened.Record, Waits.Clock, Waits.Loop, Messages, Session.Platform.Pointer) {
    Take_stored_port(Session.Platform.Store, Session.Opened.Record.AdressePort);
    Session.Gcode_folder = Cache_folder() + "/";
    Session.Platform.Messages.Stream = Report_to(quiet, false);
}

std::string Machine_run::Take_port(const Command_line &line) {
    return Take_port_options(line, Session.Opened.Record.AdressePort, Device);
}

bool Machine_run::Open() {
    Session.Platform.Messages.Release();
    return Run(Open_machine(Machine.Link, Command, Session.Opened.Record.AdressePort, Device)) ==
           Machine_opened::Grbl;
}

std::string Machine_run::Port() const {
    return Port_name(Session.Opened.Record.AdressePort, Device);
}

} // namespace tamvik::cli
