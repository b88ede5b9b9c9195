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

// The first setting used by this machine and scale that lies outside its range, or none.
// Called by Genere_gcode and the width search before they lay anything out.
std::optional<Reglage_refuse> Verifie_reglages(const Reglages &record, const Scale_record &scale);

// For a resumed piece, a resume point outside the piece (before its start, after its last
// note's end, or no number at all); none for a piece that is not resumed. Called by
// Genere_gcode before the resume point becomes the start mark.
std::optional<Reglage_refuse> Verifie_reprise(const Piece_state &piece,
                                              const Event_list &Liste_tran);

} // namespace tamvik
