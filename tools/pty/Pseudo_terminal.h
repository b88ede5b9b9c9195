// The board stand-ins' side of a pseudo-terminal: a serial end that behaves like a board's
// port (raw from the start, hung up while no program holds it open), writes and a clock.
#pragma once

#include <optional>
#include <string>

namespace tamvik::tools {

struct Pseudo_terminal {
    int Master = -1;  // this program's end
    std::string Path; // the serial end, for the program under test
};

// Opens one; nothing when the system has none to give.
std::optional<Pseudo_terminal> Open_pseudo_terminal();

// Writes every byte, going on after interrupted writes; stops when the other end went away.
void Write_all(int fd, const std::string &bytes);

// Milliseconds on the steady clock.
double Now_ms();

} // namespace tamvik::tools
