/*
 * Resolves a port number afresh on each call, so a new override or a device plugged in meanwhile
 * counts from the next call on.
 */
#include "platform/qt/Serial_device_rule.h"

#include "common/Numbers.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace tamvik {

static std::map<int, std::string> &Overrides() {
    // Built on first use, so it is ready even for a call made during static initialization.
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
    // With an error code, a failed check counts as absent instead of throwing.
    std::error_code ec;
    const std::string acm = "/dev/ttyACM" + number, usb = "/dev/ttyUSB" + number;
    if (!std::filesystem::exists(acm, ec) && std::filesystem::exists(usb, ec))
        return usb;
    return acm;
}

} // namespace tamvik
