#include "cli/machine/Port_arguments.h"

#include "settings/Settings_io.h"

#include "common/Numbers.h"

namespace tamvik::cli {

void Take_stored_port(Settings_store &store, std::string &AdressePort) {
    if (auto stored = Load_port(store))
        AdressePort = *stored;
}

std::string Take_port_options(const Command_line &line, std::string &AdressePort,
                              std::string &device) {
    const std::string port = line.Value("--port").value_or("");
    device = line.Value("--device").value_or("");
    if (line.Has("--port") && line.Has("--device"))
        return "give --port or --device, not both";
    if (line.Has("--device") && device.empty())
        return "--device needs the path of a serial device";
    if (line.Has("--port") &&
        (port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
         Leading_number(port) > 32))
        return "the port number is a whole number from 0 to 32";
    if (line.Has("--port"))
        AdressePort = port;
    return {};
}

std::string Port_name(const std::string &AdressePort, const std::string &device) {
    return device.empty() ? "port " + AdressePort : device;
}

} // namespace tamvik::cli
