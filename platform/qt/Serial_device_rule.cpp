#include "platform/qt/Serial_device_rule.h"

#include "common/Numbers.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace tamvik {

static std::map<int, std::string> &Overrides() {
    static std::map<int, std::string> overrides;
    return overrides;
}

void Set_serial_device_override(int port_number, const std::string &path) {
    Overrides()[port_number] = path;
}

std::string Serial_device_path(int port_number) {
    if (auto it = Overrides().find(port_number); it != Overrides().end())
        return it->second;
    const std::string number = Coordinate_text(port_number);
    if (const char *path = std::getenv(("TAMVIK_SERIAL_DEVICE_" + number).c_str()); path && *path)
        return path;
    std::error_code ec;
    const std::string acm = "/dev/ttyACM" + number, usb = "/dev/ttyUSB" + number;
    if (!std::filesystem::exists(acm, ec) && std::filesystem::exists(usb, ec))
        return usb;
    return acm;
}

} // namespace tamvik

namespace tamvik {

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
    if (!port.empty() &&
        (port.find_first_not_of("0123456789") != std::string::npos || Leading_number(port) > 32)) {
        error = "the port number is a whole number from 0 to 32";
        return false;
    }
    if (!port.empty())
        AdressePort = port;
    args = std::move(rest);
    return true;
}

} // namespace tamvik
