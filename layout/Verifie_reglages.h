// The settings a generation computes with, each checked against the range a real machine
// can have: outside it a roll would get holes no machine can cut, lines Grbl cannot hold,
// or a hole layout without end.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "scales/Scales.h"
#include "settings/Reglages_valeurs.h"

#include <optional>
#include <string>
#include <vector>

namespace tamvik {

struct Reglage_refuse {
    Code_generation Code; // Vitesse_nulle for the roll speed, Reprise_hors_morceau, else
                          // Reglage_hors_limites
    std::string Message;  // names the setting, its text and its range (or the resume point)
};

// The first setting used by this machine and scale that lies outside its range, or the
// first hole off the roll (Verifie_pistes), or none. Called by Genere_gcode, the width
// search and the folding file before they lay anything out; the generation and the search
// give the values they read of the record.
std::optional<Reglage_refuse> Verifie_reglages(const Reglages &record, const Scale_record &scale);
std::optional<Reglage_refuse> Verifie_reglages(const Reglages &record, const Scale_record &scale,
                                               const Reglages_valeurs &valeurs);

// For settings each in range: the first track whose holes would not lie on the roll (X
// below 0, beyond the roll's width, or over the next track's holes), naming the settings
// that put them there; none when every track of the scale fits. Called by Verifie_reglages
// with the values it read of the record.
std::optional<Reglage_refuse> Verifie_pistes(const Reglages &record, const Scale_record &scale,
                                             const Reglages_valeurs &valeurs);

// A setting as the refusals name it: `the first note axis offset (Talon) "6.3"`.
std::string Setting_named(const Reglages &record, Setting_value Reglages::*texte);

// For a resumed piece, a resume point outside the piece (before its start, after its last
// note's end, or no number at all); none for a piece that is not resumed. Called by
// Genere_gcode before the resume point becomes the start mark.
std::optional<Reglage_refuse> Verifie_reprise(const Piece_state &piece,
                                              const Event_list &Liste_tran);

} // namespace tamvik
