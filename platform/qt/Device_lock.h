// One program at a time on a machine, whatever name its device is opened by: the open
// device is locked itself (a symbolic link, /dev/serial/by-id/... and /dev/pts/N name the
// same one), and the program that holds it can be named.
#pragma once

#include <string>

namespace tamvik {

// Locks the open device `fd` for this process; false when another one holds it.
bool Lock_device(int fd);

// The process that holds a device, named in the refusal the user reads.
struct Device_holder {
    std::string Program; // "tamvik-cli-machine", "minicom"; empty when it cannot be known
    std::string Pid;     // "1234"
    bool Tamvik = false; // one of this program's own
};

// Who holds the device at `path`, as far as this user may see.
Device_holder Holder_of_device(const std::string &path);

} // namespace tamvik
