// fake-grbl: opens a pseudo-terminal, prints the path of its serial end on the first
// line of standard output, and answers there like a Grbl 1.1 board until it is killed.
#include "tools/fake-grbl/Grbl_responder.h"

#include <cerrno>
#include <chrono>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace tamvik::fake_grbl;

namespace {

struct Options {
    Responder_options Responder;
    long Delay_ms = 0;       // before each reply
    long Boot_ms = 50;       // from the port opening to the banner
    long Homing_ms = 0;      // extra time before the reply to a homing command
    long Unplug_after = -1;  // lines received before the terminal is closed
    bool Banner_on_open = true;
    bool Verbose = false;
};

const char *Usage =
    "Usage: fake-grbl [OPTIONS]\n"
    "A Grbl 1.1 stand-in on a pseudo-terminal; the first output line is its device path.\n"
    "  --delay MS          wait MS before each reply\n"
    "  --boot MS           banner MS after the port is opened (default 50)\n"
    "  --homing MS         a homing cycle ($H, $HX...) takes MS before its ok\n"
    "  --no-banner         print no banner when the port is opened (only after Ctrl-X)\n"
    "  --silent            never answer anything\n"
    "  --silent-after N    answer the first N lines, then nothing\n"
    "  --alarm-after N     answer line N with ALARM:1; later lines get error:9 until $X or $H\n"
    "  --unplug-after N    close the terminal when line N arrives (a pulled plug)\n"
    "  -v, --verbose       show the traffic on standard error\n";

bool Number_argument(int argc, char **argv, int &i, long &value) {
    if (i + 1 >= argc)
        return false;
    const std::string_view text = argv[++i];
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool Parse(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool ok = true;
        if (arg == "--delay")
            ok = Number_argument(argc, argv, i, options.Delay_ms);
        else if (arg == "--boot")
            ok = Number_argument(argc, argv, i, options.Boot_ms);
        else if (arg == "--homing")
            ok = Number_argument(argc, argv, i, options.Homing_ms);
        else if (arg == "--silent-after")
            ok = Number_argument(argc, argv, i, options.Responder.Silent_after);
        else if (arg == "--alarm-after")
            ok = Number_argument(argc, argv, i, options.Responder.Alarm_after);
        else if (arg == "--unplug-after")
            ok = Number_argument(argc, argv, i, options.Unplug_after);
        else if (arg == "--silent") {
            options.Responder.Silent_after = 0;
            options.Banner_on_open = false;
        } else if (arg == "--no-banner")
            options.Banner_on_open = false;
        else if (arg == "-v" || arg == "--verbose")
            options.Verbose = true;
        else
            ok = false;
        if (!ok) {
            std::cerr << "fake-grbl: bad argument '" << arg << "'\n" << Usage;
            return false;
        }
    }
    return true;
}

long Now_ms() {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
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

std::string Visible(const std::string &bytes) {
    std::string text;
    for (char c : bytes)
        text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == 0x18 ? "^X" : std::string(1, c);
    return text;
}

struct Scheduled {
    long Due_ms;
    std::string Bytes;
};

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (!Parse(argc, argv, options))
        return 2;
    std::signal(SIGPIPE, SIG_IGN);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::cerr << "fake-grbl: cannot open a pseudo-terminal\n";
        return 1;
    }
    const std::string path = ptsname(master);
    // The serial end is raw from the start, so nothing sent before the program sets
    // its own line settings is changed on the way; closing it leaves the "hung up" state
    // that tells an unopened port from an opened one.
    if (const int slave = open(path.c_str(), O_RDWR | O_NOCTTY); slave >= 0) {
        termios settings{};
        tcgetattr(slave, &settings);
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
        close(slave);
    }
    std::cout << path << std::endl;

    Grbl_responder grbl(options.Responder);
    std::deque<Scheduled> output;
    bool opened = false;
    for (;;) {
        int timeout_ms = 100;
        if (!output.empty())
            timeout_ms = static_cast<int>(std::max(0L, std::min(100L, output.front().Due_ms - Now_ms())));
        pollfd poll_fd{master, POLLIN, 0};
        if (poll(&poll_fd, 1, timeout_ms) < 0 && errno != EINTR)
            return 1;
        if (poll_fd.revents & POLLHUP) {
            if (opened && options.Verbose)
                std::cerr << "port closed\n";
            opened = false;
            output.clear();
            usleep(10000);
            continue;
        }
        if (!opened) {
            opened = true;
            grbl.Reset();
            if (options.Verbose)
                std::cerr << "port opened\n";
            if (options.Banner_on_open)
                output.push_back({Now_ms() + options.Boot_ms, Banner});
        }
        if (poll_fd.revents & POLLIN) {
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                const std::string bytes(buffer, static_cast<size_t>(n));
                if (options.Verbose)
                    std::cerr << "> " << Visible(bytes) << "\n";
                const long lines_before = grbl.Lines();
                std::string reply = grbl.Receive(bytes);
                if (options.Unplug_after >= 0 && grbl.Lines() >= options.Unplug_after &&
                    lines_before < options.Unplug_after) {
                    if (options.Verbose)
                        std::cerr << "plug pulled\n";
                    close(master);
                    return 0;
                }
                if (!reply.empty()) {
                    const long delay = options.Delay_ms + (grbl.Homing() ? options.Homing_ms : 0);
                    output.push_back({Now_ms() + delay, std::move(reply)});
                }
            }
        }
        while (!output.empty() && output.front().Due_ms <= Now_ms()) {
            if (options.Verbose)
                std::cerr << "< " << Visible(output.front().Bytes) << "\n";
            Write_all(master, output.front().Bytes);
            output.pop_front();
        }
    }
}
