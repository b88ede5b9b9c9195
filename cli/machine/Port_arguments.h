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

// Takes "--port N" or "--device PATH" out of a command line: either goes into the port
// field's text, as typed into the window's field; --device also gives the path back, to
// name the port in errors. False with a reason for the user when an option is incomplete,
// names no port, or both are given. probe, command, send, upload.
bool Take_port_arguments(std::vector<std::string> &args, std::string &AdressePort,
                         std::string &device, std::string &error);

// The port as the user named it, for the run's errors: the --device path when one was
// given, else "port N".
std::string Port_name(const std::string &AdressePort, const std::string &device);

} // namespace tamvik::cli
