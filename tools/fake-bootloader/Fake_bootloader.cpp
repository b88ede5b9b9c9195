// fake-bootloader: an Arduino with an ATmega328P on a pseudo-terminal. The first output
// line is the path of its serial end. Each open of the port resets the board: the
// bootloader speaks STK500v1 for avrdude -c arduino for a second, then the application
// starts; once an image has been written (or with --grbl) that is a Grbl answering "ok".
#include "tools/fake-bootloader/Stk500_responder.h"
#include "tools/pty/Pseudo_terminal.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>

using namespace tamvik::fake_bootloader;
using namespace tamvik::tools;

namespace {

// Goes to standard output for a lone --help or -h, and to standard error after a bad argument. The
// defaults quoted here are plain text, so a change to a default in Options has to be repeated in
// it.
const char *Usage =
    "Usage: fake-bootloader [OPTIONS]\n"
    "An Arduino (ATmega328P) on a pseudo-terminal; the first output line is its device path.\n"
    "After each open its bootloader answers avrdude -c arduino, then Grbl starts when an image\n"
    "has been written, printing its banner and answering \"ok\" to each line.\n"
    "  --grbl              a Grbl is on the board before any upload\n"
    "  --signature HEX     the device signature to report (default 1e950f)\n"
    "  --window MS         how long the bootloader waits for avrdude (default 1000)\n"
    "  --dump FILE         write the flash written so far to FILE (raw bytes) at each leave\n"
    "  -v, --verbose       show what happens on standard error\n";

// Sent when the application starts and again for each Ctrl-X. The leading CR LF puts the greeting
// on a line of its own, whatever the reader had received before it.
const std::string Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

// What the command line can change; Parse overwrites only the fields whose options are given, so
// these initial values are the defaults.
struct Options {
    bool Grbl = false;
    std::array<uint8_t, 3> Signature = Signature_m328p;
    long Window_ms = 1000;
    // Empty means that no file is written when the programmer leaves.
    std::string Dump;
    bool Verbose = false;
};

// Reads exactly six hex digits, two for each byte: "1e950f" gives 0x1E, 0x95, 0x0F. The bytes go
// straight into `signature`, so a failure at a later pair leaves the earlier ones changed; Parse
// then fails as a whole and main exits.
bool Parse_signature(std::string_view text, std::array<uint8_t, 3> &signature) {
    if (text.size() != 6)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const auto [end, ec] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, signature[i], 16);
        // from_chars stops at the first character that is no hex digit and still reports success,
        // so "1g" would pass as 1 without the check on `end`.
        if (ec != std::errc() || end != text.data() + 2 * i + 2)
            return false;
    }
    return true;
}

// Fills `options` from left to right, a repeated option overwriting the earlier value. An option
// that lacks its value matches no branch and ends in the last one, as an unknown word does. `arg`
// keeps naming the option after `++i` has moved on to its value, so the message shows the option.
bool Parse(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        bool ok = true;
        if (arg == "--grbl") {
            options.Grbl = true;
        } else if (arg == "--signature" && has_value) {
            ok = Parse_signature(argv[++i], options.Signature);
        } else if (arg == "--window" && has_value) {
            const std::string_view text = argv[++i];
            const auto [end, ec] =
                std::from_chars(text.data(), text.data() + text.size(), options.Window_ms);
            // The whole text must be a number: "500ms" stops at the "m" and is refused. A long
            // accepts a minus sign, hence the separate check; 0 is allowed and ends the wait in
            // the pass that sees the port open.
            ok = ec == std::errc() && end == text.data() + text.size() && options.Window_ms >= 0;
        } else if (arg == "--dump" && has_value) {
            options.Dump = argv[++i];
        } else if (arg == "-v" || arg == "--verbose") {
            options.Verbose = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "fake-bootloader: bad argument '" << arg << "'\n" << Usage;
            return false;
        }
    }
    return true;
}

// Writes the flash from address 0 up to the end of the highest byte written, with 0xFF in gaps
// that no page filled. The file is replaced each time, and since the flash outlives a reset it
// also holds what earlier sessions wrote.
void Dump(const Options &options, const Stk500_responder &bootloader) {
    std::ofstream out(options.Dump, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bootloader.Flash().data()),
              static_cast<std::streamsize>(bootloader.Written_end()));
}

// What runs on the board since its last reset.
enum class Mode { Closed, Bootloader, Left, Grbl, Empty };

// Grbl's side as far as the upload needs it: one "ok" per line (CR LF counts once), the
// banner again after Ctrl-X.
std::string Grbl_reply(std::string_view bytes, bool &after_cr) {
    // `after_cr` belongs to the caller because a CR LF pair may be split between two reads: "G0\r"
    // is answered with one ok, and a "\n" opening the next read adds none. Two line feeds in a row
    // are two lines and get two.
    std::string reply;
    for (char c : bytes) {
        if (c == 0x18)
            reply += Banner;
        else if ((c == '\r' || c == '\n') && !(c == '\n' && after_cr))
            reply += "ok\r\n";
        after_cr = c == '\r';
    }
    return reply;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    // Help is looked for before Parse, which does not know the option, and only when it is the
    // sole argument.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (!Parse(argc, argv, options))
        return 2;
    // With the signal ignored, a write to a closed pipe returns an error instead of ending the
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    const auto terminal = Open_pseudo_terminal();
    if (!terminal) {
        std::cerr << "fake-bootloader: cannot open a pseudo-terminal\n";
        return 1;
    }
    // The flush of endl matters: a program that reads this through a pipe needs the path before it
    // can open the port.
    std::cout << terminal->Path << std::endl;

    Stk500_responder bootloader(options.Signature);
    // True once there is something to start after the bootloader. It can turn true later but never
    // goes back, so an image uploaded in one session also runs after later resets.
    bool application = options.Grbl;
    Mode mode = Mode::Closed;
    double window_end_ms = 0;
    long commands_seen = 0;
    bool after_cr = false;
    const auto say = [&](const char *what) {
        if (options.Verbose)
            std::cerr << what << "\n";
    };
    for (;;) {
        // The 20 ms limit lets the loop notice the end of the bootloader's wait even when no byte
        // arrives.
        pollfd poll_fd{terminal->Master, POLLIN, 0};
        if (poll(&poll_fd, 1, 20) < 0 && errno != EINTR)
            return 1;
        // The master end reports a hang-up while no program holds the serial end. poll then
        // returns at once, so the short sleep keeps the loop from spinning until the next open.
        if (poll_fd.revents & POLLHUP) {
            if (mode != Mode::Closed)
                say("port closed");
            mode = Mode::Closed;
            usleep(10000);
            continue;
        }
        if (mode == Mode::Closed) { // opening the port resets the board
            say("port opened: bootloader");
            mode = Mode::Bootloader;
            bootloader.Reset();
            // Has to go back to zero together with the responder's own count, since the two are
            // compared to detect a new command.
            commands_seen = 0;
            window_end_ms = Now_ms() + options.Window_ms;
        }
        if (poll_fd.revents & POLLIN) {
            char buffer[1024];
            const ssize_t n = read(terminal->Master, buffer, sizeof buffer);
            const std::string_view bytes(buffer, n > 0 ? static_cast<size_t>(n) : 0);
            if (mode == Mode::Bootloader) {
                Write_all(terminal->Master, bootloader.Receive(bytes));
                if (bootloader.Commands() != commands_seen) { // each command restarts the wait
                    commands_seen = bootloader.Commands();
                    window_end_ms = Now_ms() + options.Window_ms;
                }
                // From here input is read and dropped, and the wait no longer runs out, because
                // both need another mode. Only closing and opening the port leads on.
                if (bootloader.Left()) {
                    say("left programming mode");
                    mode = Mode::Left; // the application starts at the next reset
                    application = application || bootloader.Written_end() > 0;
                    if (!options.Dump.empty())
                        Dump(options, bootloader);
                }
            } else if (mode == Mode::Grbl) {
                Write_all(terminal->Master, Grbl_reply(bytes, after_cr));
            }
        }
        // Checked after the input, so a command read in this same pass has already extended the
        // wait. Without an application the mode becomes Empty, in which bytes are read but not
        // answered.
        if (mode == Mode::Bootloader && Now_ms() >= window_end_ms) {
            mode = application ? Mode::Grbl : Mode::Empty;
            say(application ? "Grbl started" : "no application: silent");
            after_cr = false;
            if (application)
                Write_all(terminal->Master, Banner);
        }
    }
}
