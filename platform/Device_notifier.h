// Notifications that a device was plugged in or pulled out, as the machine link
// hears them: it connects to a new serial board and drops the link on any removal.
#pragma once

#include <functional>
#include <string>

namespace tamvik {

// The device type of a serial port in a notification.
inline constexpr int Serial_port_type = 3;

struct Device_event {
    int Type = 0;       // Serial_port_type for a serial port
    int Identifier = 0; // 0 for a serial port
    std::string Name;   // the device's name, such as "ttyACM0"
    long Data = 0;
};

class Device_notifier {
  public:
    virtual ~Device_notifier() = default;
    // Raised on the user-interface thread when a device appeared or disappeared.
    std::function<void(const Device_event &)> On_arrival;
    std::function<void(const Device_event &)> On_removal;
};

} // namespace tamvik
