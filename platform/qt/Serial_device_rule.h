// Which Linux device a port number names: the one rule from the port field's number
// to a serial device, shared by the program, tamvik-cli and the tests.
#pragma once

#include <string>

namespace tamvik {

// Port N (0..32) is, in this order: the device set for N with Set_serial_device_override,
// the path in the environment variable TAMVIK_SERIAL_DEVICE_<N>, /dev/ttyACM<N> when it
// exists (Arduino Uno and boards with native USB), else /dev/ttyUSB<N> when it exists
// (Nano clones with a USB-serial chip), else /dev/ttyACM<N> (which then fails to open).
// The legacy /dev/ttyS ports are never named, so they cannot end a port search.
std::string Serial_device_path(int port_number);

// Points port N at a device for the rest of the run (tests).
void Set_serial_device_override(int port_number, const std::string &path);

} // namespace tamvik
