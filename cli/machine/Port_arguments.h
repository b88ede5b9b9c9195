// Which serial port a tamvik-cli run talks to: "--port N" or "--device PATH" on its
// command line, else the port the program stored; and how its errors name that port.
#pragma once

#include "platform/Settings_store.h"

#include <string>
#include <vector>

namespace tamvik::cli {

// The port field's text as the program stored it, else `AdressePort` as it is: the port a
// command talks to when its command line names none.
void Take_stored_port(Settings_store &store, std::string &AdressePort);

// Takes "--port N" or "--device PATH" out of a command line: --port puts N in the port
// field's text, --device gives the path the caller points that port at. False with a
// reason for the user when an option is incomplete or both are given. probe, command.
bool Take_port_arguments(std::vector<std::string> &args, std::string &AdressePort,
                         std::string &device, std::string &error);

// The port as the user named it, for the run's errors: the --device path when one was
// given, else "port N".
std::string Port_name(const std::string &AdressePort, const std::string &device);

} // namespace tamvik::cli
