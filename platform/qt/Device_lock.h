// One program at a time on a machine, whatever name its device is opened by: the open
// device is locked itself (a symbolic link, /dev/serial/by-id/... and /dev/pts/N name the
// same one), and the program that holds it can be named.
#pragma once

#include <string>

namespace tamvik {

// Locks the open device `fd` for this process; false when another one holds it.
bool Lock_device(int fd);

// Who holds the device at `path`, in words for the refusal: "another Tamvik: tamvik-cli-machine
// (pid 1234)", "another program: minicom (pid 99)", or "another program" when it cannot be known.
std::string Device_holder(const std::string &path);

} // namespace tamvik
