// Which serial port a tamvik-cli run talks to: "--port N" or "--device PATH" on its
// command line, else the port the program stored; and how its errors name that port.
#pragma once

#include "cli/Command_line.h"
#include "platform/Settings_store.h"
#include "settings/Setting_value.h"

#include <string>

namespace tamvik::cli {

// The port field's text as the program stored it, else `AdressePort` as it is: the port a
// command talks to when its command line names none.
void Take_stored_port(Settings_store &store, Setting_value &AdressePort);

// "--port N" or "--device PATH" of a command line: either goes into the port field's text,
// read as the window's field reads it; --device also gives the path back, to name the port
// in errors. The reason for the user when both are given or the value names no port, empty
// when they are good. probe, command, upload and every Machine_run.
std::string Take_port_options(const Command_line &line, Setting_value &AdressePort,
                              std::string &device);

// The port as the user named it, for the run's errors: the --device path when one was
// given, else "port N".
std::string Port_name(const std::string &AdressePort, const std::string &device);

// The reasons of a run that lost its port, or whose Grbl went silent, with the port's name.
// jog, unlock, home, send, frame.
std::string Port_lost_reason(const std::string &port);
std::string Grbl_silent_reason(const std::string &port);

} // namespace tamvik::cli
