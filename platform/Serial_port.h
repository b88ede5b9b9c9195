// The serial port through which all traffic with the Grbl controller goes: choose a
// port number or a device, open it raw, write text, read what arrived, and hear about new data.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tamvik {

// The receive notification's event code for "data received".
inline constexpr int Reception_event = 2;

// Line settings of the link: 115200 baud, no parity, 8 data bits, 1 stop bit, and the
// three further options at 0: no hardware handshake, no XON/XOFF, no read-length limit.
struct Line_settings {
    int Baud = 115200;
    char Parity = 'n';
    int Data_bits = 8;
    int Stop_bits = 1;
    int Handshake = 0;
    int Software_flow = 0;
    int Read_limit = 0;
};

class Serial_port {
  public:
    virtual ~Serial_port() = default;
    // Chooses the port (0..32) the next Open uses; false while the port is open.
    virtual bool Set_port_number(int number) = 0;
    virtual int Port_number() const = 0;
    // Chooses the device at `path` for the next Open instead of a port number (until the
    // next Set_port_number); false while the port is open.
    virtual bool Set_device_path(const std::string &path) = 0;
    // Opens the chosen port; false when it does not exist or is busy (Last_error says why).
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool Is_open() const = 0;
    // What went wrong in the last failed Open, for the user.
    virtual std::string Last_error() const = 0;
    // True when the last failed Open found the device but could not open it (no right to
    // it, or held by another program); false when there is no such device.
    virtual bool Last_open_refused() const = 0;
    // Applies the line settings to the open port.
    virtual void Configure(const Line_settings &settings) = 0;
    // Writes the characters as bytes, unchanged; no line ending is added.
    virtual void Write(std::string_view text) = 0;
    // The system's device for a port number, for programs that open the port themselves.
    virtual std::string Device_path(int number) const = 0;
    // Everything received and not yet read, as text; empties the input queue.
    virtual std::string Read_all() = 0;
    // True while received bytes wait unread.
    virtual bool Bytes_waiting() const = 0;

    // Raised once for each arrival of new data (code Reception_event); bytes left
    // unread are not notified again, so the reader has to come back for them.
    std::function<void(int event_code)> On_receive;
    // Raised when the open port vanished (plug pulled); the port is closed by then.
    std::function<void()> On_lost;
};

} // namespace tamvik
