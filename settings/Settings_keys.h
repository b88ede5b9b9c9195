// The settings keys of the per-user store as one table: each key's default, the record
// field it holds, how it is loaded and saved, and its place in the loading order. The
// loader and the saver (Settings_io) both walk it, so no key is loaded and not saved.
#pragma once

#include "settings/Form2.h"

#include <span>

namespace tamvik {

inline constexpr const char *Settings_section = "Startup";

// How a stored value reaches the record at start-up.
enum class Chargement_cle {
    Port,            // read on its own first (Load_port): its change opens the port
    Regle,           // through the dialog's change rule
    Machine_laser,   // the laser's speed or origin: through the dialog while the machine is
                     // the laser, else directly into the record, after the punch's
    Machine_poincon, // the punch's: the same, the other way round
    Case_a_cocher,   // a whole number; the check box is ticked when it is 1, else unticked
    Direct,          // into the record: no dialog input edits it
    Dimensions,      // the applied scale is applied, then its dimensions load under its keys
};

// What is written at shutdown.
enum class Sauvegarde_cle {
    Champ,      // the record field as held
    Saisie,     // the dialog's input (the optimising width: the search may hold it back)
    Entier,     // "1" when the field reads 1, else "0"
    Dimensions, // the dimensions under the keys of the applied scale (Built_in_scales)
};

struct Setting_key {
    const char *Key; // nullptr on the row of the scale's dimensions
    const char *Default;
    std::string Reglages::*Field;
    void (Form2::*Rule)(const std::string &); // the dialog rule that loads it, if any
    Chargement_cle Chargement;
    Sauvegarde_cle Sauvegarde;
    int Rang_chargement; // loading order; the rows stand in the saving order
};

// Every key, in the order they are saved.
std::span<const Setting_key> Settings_keys();

// The place of a row in the loading order, once the machine type is loaded: the machine
// not shown in the dialog loads its speed and origin after the shown one's.
int Rang_chargement(const Setting_key &key, bool laser);

} // namespace tamvik
