// The settings record: every persistent setting, plus the two values the organ scale sets.
// Each holds the text the user typed or the store kept and what it reads, worked out once
// when it is set (Setting_value). The settings table (Settings_table) says the rest of each one:
// its initial value, key, default, dialog row, change rule, range and use.
#pragma once

#include "settings/Setting_value.h"

#include <string_view>

namespace tamvik {

struct Reglages {
    Reglages(); // every field at its initial value (Settings_table)

    Setting_value AdressePort, Type_machine, VitesseF, OrigineX, VitesseF_poin, OrigineX_poin;
    Setting_value Laser_power, Lgponts, Dist_ponts, Fourchette, Laser_mode, L_poincon, Gen_entete;
    Setting_value Standard, Vitcarton, Ldecoupe, Dist_notes, Talon, BassesKW;
    Setting_value duree_trou_poincon, duree_metre_laser;
    Setting_value Transposition;       // semitones added to every note before the track lookup
    Setting_value Without_percussions; // 1: the notes of MIDI channel 10 are left out
    Setting_value Merge_overlaps;      // 1: notes of one track that overlap or touch become one
    Setting_value Min_gap;             // mm of cardboard kept between repeats on a track; 0: off
    Setting_value Cutting_order;       // "shortest": the forward order of shortest travel
    // Set by the organ scale, never stored.
    Setting_value nb_notes, longueur_pli;

    bool Is_laser() const;
};

// "Laser" in any case selects the laser; any other text the punch (a type that is no known
// word is refused before a roll is made: Known_machine_type).
bool Type_machine_laser(std::string_view text);
inline bool Reglages::Is_laser() const {
    return Type_machine_laser(Type_machine.Text());
}

// True for the machine types a user may store: "Laser" and "Punch", in any case.
bool Known_machine_type(std::string_view text);

} // namespace tamvik
