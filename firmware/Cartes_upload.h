// The boards whose Grbl firmware can be written: the Tools > Grbl upload entries and
// the tamvik-cli board names, each with the upload speed of its bootloader.
#pragma once

#include <span>
#include <string_view>

namespace tamvik {

struct Carte_upload {
    const char *Menu_item; // the window's entry
    const char *Caption;
    const char *Nom_cli; // tamvik-cli upload --board
    const char *Vitesse; // bootloader speed, baud
};

inline constexpr Carte_upload Cartes_upload[] = {
    {"Prog_uno", "Uno - Uno rev3", "uno", "115200"},
    {"Prog_Nano_N", "Nano (new bootloader 01-2018)", "nano", "115200"},
    {"Prog_Nano", "Nano (old bootloader)", "nano-old", "57600"},
};

// The board of a tamvik-cli name; nullptr for a name that is not in the table.
inline const Carte_upload *Carte_nommee(std::string_view nom_cli) {
    for (const Carte_upload &carte : Cartes_upload)
        if (nom_cli == carte.Nom_cli)
            return &carte;
    return nullptr;
}

} // namespace tamvik
