#include "cli/machine/Port_arguments.h"

#include "machine/Port_choice.h"
#include "settings/Settings_io.h"

namespace tamvik::cli {

void Take_stored_port(Settings_store &store, std::string &AdressePort) {
    if (auto stored = Load_port(store))
        AdressePort = *stored;
}

bool Take_port_arguments(std::vector<std::string> &args, std::string &AdressePort,
                         std::string &device, std::string &error) {
    std::string port;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--port" && args[i] != "--device") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        (args[i] == "--port" ? port : device) = args[i + 1];
        ++i;
    }
    if (!port.empty() && !device.empty()) {
        error = "give --port or --device, not both";
        return false;
    }
    // Either one is read as the window's port field reads it.
    const Port_choice choice = Choose_port(port.empty() ? device : port);
    if (!port.empty() && choice.Kind != Port_kind::Number) {
        error = "the port number is a whole number from 0 to 32";
        return false;
    }
    if (!device.empty() && choice.Kind != Port_kind::Device) {
        error = "--device takes a device path such as /dev/ttyUSB0";
        return false;
    }
    if (!port.empty() || !device.empty())
        AdressePort = choice.Text;
    if (!device.empty())
        device = choice.Text;
    args = std::move(rest);
    return true;
}

std::string Port_name(const std::string &AdressePort, const std::string &device) {
    return device.empty() ? "port " + AdressePort : device;
}

} // namespace tamvik::cli
