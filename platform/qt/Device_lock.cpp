/*
 * Takes a lock on an open device without waiting, and finds who has a device open by searching the
 * descriptors of the other processes in /proc.
 */
#include "platform/qt/Device_lock.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvik {

bool Lock_device(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

Device_holder Holder_of_device(const std::string &path) {
    struct stat device {};
    if (::stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    // Every process's open files, as /proc shows them; those this user may not read are skipped.
    for (const auto &process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        // Only the all-digit names in /proc are processes; this one is left out.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
            continue;
        std::error_code unreadable;
        for (const auto &fd :
             std::filesystem::directory_iterator(process.path() / "fd", unreadable)) {
            struct stat open {};
            // stat follows the descriptor's link, and device numbers are compared instead of
            // paths, so a different name for the same device still matches.
            if (::stat(fd.path().c_str(), &open) != 0 || !S_ISCHR(open.st_mode) ||
                open.st_rdev != device.st_rdev)
                continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            // The first match ends the search. The kernel shortens comm to 15 characters, which
            // leaves the prefix test unaffected.
            return {name, pid, name.starts_with("tamvik")};
        }
    }
    return {};
}

} // namespace tamvik
