#include "tools/fake-bootloader/Pseudo_terminal.h"

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tamvik::fake_bootloader {

std::optional<Pseudo_terminal> Open_pseudo_terminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            close(master);
        return std::nullopt;
    }
    Pseudo_terminal terminal{master, ptsname(master)};
    // Raw, so nothing the peer sends before it sets its own line settings is changed; the
    // close leaves the "hung up" state of an unopened port.
    if (const int slave = open(terminal.Path.c_str(), O_RDWR | O_NOCTTY); slave >= 0) {
        termios settings{};
        tcgetattr(slave, &settings);
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
        close(slave);
    }
    return terminal;
}

} // namespace tamvik::fake_bootloader
