// Help to fit a piece to the organ: how many notes each transposition within two octaves
// leaves off the scale, in all and per MIDI channel, and the report line that advises one.
#pragma once

#include "midi/Midi_events.h"
#include "scales/Scales.h"
#include "settings/Reglages_valeurs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

inline constexpr int Transposition_conseil_max = 24; // two octaves up or down
inline constexpr int Nb_transpositions = 2 * Transposition_conseil_max + 1;
inline constexpr int Nb_canaux_midi = 16;

// Counts by shift (index shift + 24) of the piece's own keys; channel 0 gathers the lines
// whose channel field is not 1 .. 16.
struct Hors_gamme_transpositions {
    std::array<int, Nb_transpositions> Total{};
    std::array<std::array<int, Nb_transpositions>, Nb_canaux_midi + 1> Par_canal{};
    std::array<int, Nb_canaux_midi + 1> Notes_par_canal{};
    int Notes = 0;
    int Hors_gamme(int shift) const {
        return Total[static_cast<std::size_t>(shift + Transposition_conseil_max)];
    }
};

// For every shift from -24 to +24 semitones, the notes of the piece (channel 10 left out
// when the settings say so) that no track of the scale plays. Called by the report and by
// tamvik-cli advise.
Hors_gamme_transpositions Compte_hors_gamme(const Event_list &Liste_tran, const Scale_record &scale,
                                            const Reglages_valeurs &valeurs);

// The shift that leaves fewest notes off, when it leaves fewer than Nb_hors_gamme; among
// equals the smallest shift, upward first. Called by Ligne_conseil and tamvik-cli advise.
std::optional<int> Meilleure_transposition(const Hors_gamme_transpositions &comptes,
                                           int Nb_hors_gamme);

// "Transposing by +5 semitones leaves 830 notes outside the scale instead of 13230", or
// "" when nothing is off or no shift helps. With a transposition set, the shift is said
// from it: "Transposing by -2 more semitones (to 0) leaves ...". Called by the G-code
// writer's report.
std::string Ligne_conseil(const Hors_gamme_transpositions &comptes, int Nb_hors_gamme,
                          int Transposition, std::string_view separator);

// The report's lines on what the settings change in the notes: the transposition when it
// is not 0, and channel 10 left out. Called by the G-code writer's report.
std::vector<std::string> Lignes_choix_notes(const Reglages_valeurs &valeurs);

// A shift with its sign, "+5" or "-3" ("0" for none). Used by the report lines and the CLI.
std::string Texte_transposition(int shift);

} // namespace tamvik
