#include "tools/pty/Pseudo_terminal.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tamvik::tools {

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

void Write_all(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the other end went away; the next poll notices
        done += static_cast<size_t>(n);
    }
}

double Now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace tamvik::tools
