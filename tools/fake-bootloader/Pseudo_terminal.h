// A pseudo-terminal whose serial end behaves like a board's port: raw from the start, and
// hung up while no program holds it open, so an open and a close can be seen.
#pragma once

#include <optional>
#include <string>

namespace tamvik::fake_bootloader {

struct Pseudo_terminal {
    int Master = -1;  // this program's end
    std::string Path; // the serial end, for the program under test
};

// Opens one; nothing when the system has none to give.
std::optional<Pseudo_terminal> Open_pseudo_terminal();

} // namespace tamvik::fake_bootloader
