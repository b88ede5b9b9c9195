/*
 * Settles which serial port a command uses and words the errors that name it. The stored port is
 * loaded first, then an option may replace it; the address and device path that result feed
 * Port_name, whose text goes into the reasons for a lost or silent link.
 */
#include "cli/machine/Port_arguments.h"

#include "common/Translation.h"
#include "machine/Port_choice.h"
#include "settings/Settings_io.h"

namespace tamvik::cli {

// With no stored port, AdressePort keeps the value the caller gave it.
void Take_stored_port(Settings_store &store, Setting_value &AdressePort) {
    if (auto stored = Load_port(store))
        AdressePort = *stored;
}

// AdressePort changes only once its option has passed the checks, so a usage error leaves the
// earlier port in place; `device` is overwritten in every case.
std::string Take_port_options(const Command_line &line, Setting_value &AdressePort,
                              std::string &device) {
    const std::string port = line.Value("--port").value_or("");
    device = line.Value("--device").value_or("");
    if (line.Has("--port") && line.Has("--device"))
        return Tr("give --port or --device, not both");
    if (line.Has("--device") && device.empty())
        return Tr("--device needs the path of a serial device");
    if (line.Has("--port")) {
        const Port_choice choice = Choose_port(port);
        if (port.empty() || choice.Kind != Port_kind::Number)
            return Tr("the port number is a whole number from 0 to 32");
        AdressePort = choice.Text;
    }
    if (line.Has("--device")) {
        const Port_choice choice = Choose_port(device);
        if (choice.Kind != Port_kind::Device)
            return Tr("--device takes a device path such as /dev/ttyUSB0");
        // The path goes into both: a non-empty `device` makes Port_name return the path instead of
        // "port" and a number.
        AdressePort = device = choice.Text;
    }
    return {};
}

std::string Port_name(const std::string &AdressePort, const std::string &device) {
    // TRANSLATORS: a serial port by its number, named in the errors: "cannot open port 3"
    return device.empty() ? Fill(Tr("port %1"), AdressePort) : device;
}

std::string Port_lost_reason(const std::string &port) {
    // TRANSLATORS: %1 is the port: "port 3" or a device path
    return Fill(Tr("Connection to the machine lost (%1)"), port);
}

std::string Grbl_silent_reason(const std::string &port) {
    // TRANSLATORS: %1 is the port: "port 3" or a device path
    return Fill(Tr("Grbl stopped answering on %1"), port);
}

} // namespace tamvik::cli
