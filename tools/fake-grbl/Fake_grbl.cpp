// fake-grbl: opens a pseudo-terminal, prints the path of its serial end on the first
// line of standard output, and runs a Grbl 1.1 board there until it is killed.
#include "tools/fake-grbl/Fake_grbl_options.h"
#include "tools/pty/Pseudo_terminal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>

using namespace tamvik::fake_grbl;
using tamvik::tools::Now_ms;
using tamvik::tools::Write_all;

namespace {

// Makes line ends and Ctrl-X readable for the verbose trace; other bytes pass unchanged.
std::string Visible(const std::string &bytes) {
    std::string text;
    for (char c : bytes)
        text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == 0x18 ? "^X" : std::string(1, c);
    return text;
}

// Output waiting to be sent. Due_ms is on the real clock of Now_ms, not in machine time, so the
// speed factor does not shorten the reply and boot delays.
struct Scheduled {
    double Due_ms;
    std::string Bytes;
};

} // namespace

int main(int argc, char **argv) {
    Fake_grbl_options options;
    std::string error;
    if (!Parse_options(argc, argv, options, error)) {
        std::cerr << "fake-grbl: " << error << "\n" << Usage;
        return 2;
    }
    // Looked at only after the whole command line has been accepted, so a bad argument wins over
    // --help.
    if (options.Help) {
        std::cout << Usage;
        return 0;
    }
    if (options.Version) {
        std::cout << "fake-grbl " TAMVIK_VERSION "\n";
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::ofstream log;
    if (!options.Log_path.empty()) {
        log.open(options.Log_path, std::ios::trunc);
        if (!log) {
            std::cerr << "fake-grbl: cannot write the log " << options.Log_path << "\n";
            return 1;
        }
    }
    const auto terminal = tamvik::tools::Open_pseudo_terminal();
    if (!terminal) {
        std::cerr << "fake-grbl: cannot open a pseudo-terminal\n";
        return 1;
    }
    const int master = terminal->Master;
    std::cout << terminal->Path << std::endl;

    Grbl_machine grbl(options.Machine, options.Settings);
    const double start = Now_ms();
    // Machine time since the start: with a factor of 10, 200 real ms are 2000 machine ms.
    const auto machine_now = [&] { return (Now_ms() - start) * options.Speed_factor; };
    std::deque<Scheduled> output;
    // Moves what the machine has produced into the queue and the log. Only the front of the queue
    // is ever sent, so a reply with a short delay still waits behind a banner with a long one and
    // the bytes keep their order. The log entries are taken even when no log is open.
    const auto flush = [&](double delay_ms) {
        if (std::string bytes = grbl.Take_output(); !bytes.empty())
            output.push_back({Now_ms() + delay_ms, std::move(bytes)});
        for (const std::string &entry : grbl.Take_log())
            if (log.is_open())
                log << entry << std::endl;
    };
    bool opened = false;
    for (;;) {
        double timeout_ms = 100;
        if (!output.empty())
            timeout_ms = std::min(timeout_ms, output.front().Due_ms - Now_ms());
        // A negative value means no event to wait for. The wait is turned back into real time: an
        // event 500 machine ms ahead at factor 10 is 50 ms away.
        if (const double next = grbl.Next_event_ms(); next >= 0)
            timeout_ms = std::min(timeout_ms, (next - machine_now()) / options.Speed_factor);
        pollfd poll_fd{master, POLLIN, 0};
        // Rounded up, as cutting off a fraction would wake the loop early and make it spin; held
        // at 0 or more, as a negative timeout makes poll wait without limit.
        if (poll(&poll_fd, 1, static_cast<int>(std::ceil(std::max(0.0, timeout_ms)))) < 0 &&
            errno != EINTR)
            return 1;
        // Motion and other events due by now are settled before new bytes are read, so their
        // output is queued ahead of the replies to those bytes.
        grbl.Advance_to(machine_now());
        flush(options.Delay_ms);
        if (poll_fd.revents & POLLHUP) {
            if (opened && options.Verbose)
                std::cerr << "port closed\n";
            opened = false;
            // Replies not yet sent are lost with the connection and must not reach the next
            // program that opens the port.
            output.clear();
            usleep(10000);
            continue;
        }
        if (!opened) {
            opened = true;
            if (options.Verbose)
                std::cerr << "port opened\n";
            grbl.Power_up(options.Banner_on_open);
            flush(options.Boot_ms);
        }
        if (poll_fd.revents & POLLIN) {
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                const std::string bytes(buffer, static_cast<size_t>(n));
                if (options.Verbose)
                    std::cerr << "> " << Visible(bytes) << "\n";
                // Counted before and after because one read may bring several lines: with N = 3,
                // going from 2 to 4 still crosses the limit.
                const long lines_before = grbl.Lines_received();
                grbl.Receive(bytes);
                flush(options.Delay_ms);
                if (options.Unplug_after >= 0 && grbl.Lines_received() >= options.Unplug_after &&
                    lines_before < options.Unplug_after) {
                    if (options.Verbose)
                        std::cerr << "plug pulled\n";
                    // Replies still in the queue, those to the last line included, are never sent;
                    // the log already has their entries.
                    close(master);
                    return 0;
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
