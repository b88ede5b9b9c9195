// The boards whose Grbl firmware can be written: the Tools > Grbl upload entries and
// the tamvik-cli board names, each with the upload speed of its bootloader.
#pragma once

#include "common/Translation.h"

#include <span>
#include <string_view>

namespace tamvik {

struct Upload_board {
    const char *Menu_item; // the window's entry
    const char *Caption;   // marked for the catalogue: Tr() translates it where it is shown
    const char *Cli_name;  // tamvik-cli upload --board
    const char *Baud;      // bootloader speed, baud
};

inline constexpr Upload_board Upload_boards[] = {
    // TRANSLATORS: the boards of the Tools > Grbl upload menu
    {"Prog_uno", Tr_noop("Uno - Uno rev3"), "uno", "115200"},
    {"Prog_Nano_N", Tr_noop("Nano (new bootloader 01-2018)"), "nano", "115200"},
    {"Prog_Nano", Tr_noop("Nano (old bootloader)"), "nano-old", "57600"},
};

// The board of a tamvik-cli name; nullptr for a name that is not in the table.
inline const Upload_board *Board_named(std::string_view cli_name) {
    for (const Upload_board &carte : Upload_boards)
        if (cli_name == carte.Cli_name)
            return &carte;
    return nullptr;
}

} // namespace tamvik
