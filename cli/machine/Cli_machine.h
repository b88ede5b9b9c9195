// Opening the machine's port for a tamvik-cli run: the port named by --port or --device,
// Grbl detected on it, and what went wrong said on standard error in the port's own name.
#pragma once

#include "machine/Serial_link.h"
#include "platform/qt/Qt_serial_port.h"

#include <string>

namespace tamvik::cli {

enum class Machine_opened { Grbl, No_port, No_grbl };

// The serial link of one run, over the real port; the record's port field names the port.
struct Machine_link {
    Machine_link(Reglages &record, Clock &clock, Wait_loop &loop, Message_sink &messages,
                 Mouse_pointer &pointer)
        : Link(State, record, {Port, clock, loop, messages, pointer}) {}
    Qt_serial_port Port;
    Link_state State;
    Serial_link Link;
};

// Opens the port the record's field names (a number, or the --device path given back as
// `device`, which then names it in errors) and detects Grbl.
// On No_port or No_grbl the reason is on standard error, prefixed "tamvik-cli COMMAND: ".
// probe, command and every Machine_run.
Task<Machine_opened> Open_machine(Serial_link &link, std::string command, std::string AdressePort,
                                  std::string device);

} // namespace tamvik::cli
