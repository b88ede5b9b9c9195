// Which Linux device a port number names: the one rule from the port field's number
// to a serial device, shared by the program, tamvik-cli and the tests.
#pragma once

#include <string>
#include <vector>

namespace tamvik {

// Port N (0..32) is, in this order: the device set for N with Set_serial_device_override,
// the path in the environment variable TAMVIK_SERIAL_DEVICE_<N>, /dev/ttyACM<N> when it
// exists (Arduino Uno and boards with native USB), else /dev/ttyUSB<N> when it exists
// (Nano clones with a USB-serial chip), else /dev/ttyACM<N> (which then fails to open).
// The legacy /dev/ttyS ports are never named, so they cannot end a port search.
std::string Serial_device_path(int port_number);

// Points port N at a device for the rest of the run (tamvik-cli --device, tests).
void Set_serial_device_override(int port_number, const std::string &path);

// Takes "--port N" or "--device PATH" out of a command line: --port puts N in the port
// field's text, --device gives the path the caller points that port at. False with a
// reason for the user when an option is incomplete or both are given. tamvik-cli.
bool Take_port_arguments(std::vector<std::string> &args, std::string &AdressePort,
                         std::string &device, std::string &error);

} // namespace tamvik
