// The settings record: every persistent setting as the text the user typed, plus the
// two values the organ scale sets. Numbers are read where used (Leading_number).
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

struct Reglages {
    std::string AdressePort = "3";
    std::string Type_machine = "Laser";
    std::string VitesseF = "955";
    std::string OrigineX = "15";
    std::string VitesseF_poin = "955";
    std::string OrigineX_poin = "15";
    std::string Laser_power = "1000";
    std::string Lgponts = "1.5";
    std::string Dist_ponts = "15";
    std::string Fourchette = "7";
    std::string Laser_mode = "M3";
    std::string L_poincon = "3";
    std::string Gen_entete = "1";
    std::string Standard = "Varnel 27-29";
    std::string Vitcarton = "60";
    std::string Ldecoupe = "3";
    std::string Dist_notes = "4.2";
    std::string Talon = "6.3";
    std::string BassesKW = "3";
    std::string duree_trou_poincon = "999";
    std::string duree_metre_laser = "999";
    std::string Transposition = "0";     // semitones added to every note before the track lookup
    std::string Sans_percussions = "0";  // 1: the notes of MIDI channel 10 are left out
    std::string Merge_overlaps = "0";    // 1: notes of one track that overlap or touch become one
    std::string Min_gap = "0";           // mm of cardboard kept between repeats on a track; 0: off
    std::string Cutting_order = "bands"; // "shortest": the forward order of shortest travel
    // Set by the organ scale, never stored.
    std::string nb_notes = "29";
    std::string longueur_pli = "160";

    bool Is_laser() const;
};

// "Laser" in any case selects the laser; any other text the punch (a type that is no known
// word is refused before a roll is made: Type_machine_connu).
bool Type_machine_laser(std::string_view text);
inline bool Reglages::Is_laser() const {
    return Type_machine_laser(Type_machine);
}

// True for the machine types a user may store: "Laser" and "Punch", in any case.
bool Type_machine_connu(std::string_view text);

} // namespace tamvik
