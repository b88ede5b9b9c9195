// The piece that is open: its file, the batch of rolls it belongs to, the resume point
// and the marks that limit what is generated, punched and played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamvik {

inline constexpr double Marque_fin_unset = 500000.0; // "no end mark"

// Where a resume file puts the job back into the roll, and what tells it is the same roll.
struct Resume_point {
    // Index in List_GC_Finale of the first hole the machine had not surely finished; -1
    // for a resume file of the earlier kind, which keeps a time and an X instead.
    int32_t Hole = -1;
    double Time = 0.0;         // the earlier file's resume time (its X is Reprise_X)
    int32_t Nb_holes = 0;      // holes of the cutting order of the stopped roll
    double Marque_debut = 0.0; // the stretch the stopped job punched
    double Marque_fin = Marque_fin_unset;
    std::string Midi_fingerprint;  // size and hash of the MIDI file's bytes
    std::string Holes_fingerprint; // hash of the holes of the cutting order
    std::vector<std::pair<std::string, std::string>>
        Reglages; // key and text of each setting shaping the roll
    // The feed and power overrides (%) Grbl reported when the job stopped, when not 100 %:
    // the machine's, not the roll's, said when the roll is resumed.
    std::optional<std::pair<int, int>> Overloads;
};

struct Piece_state {
    std::string Fichier_midi;                // full path of the MIDI file
    std::string File_title;                  // file name without folder: names the G-code file
    std::vector<std::string> Liste_fichiers; // the files of the last open dialog
    int Nb_fichiers = 0;
    int16_t Index_fichier = 0;
    bool Fichier_suivant = false;
    int16_t Distance_rouleaux = 0;
    bool Reprise = false;
    double Reprise_temps = 0.0; // where the resumed roll's generation starts
    double Reprise_X = 0.0;
    Resume_point Resume_at;   // what the resume file keeps besides the time and X
    int16_t Longueur_nom = 0; // non-zero while a piece is loaded
    double Marque_debut = 0.0;
    double Marque_fin = Marque_fin_unset;

    bool Has_end_mark() const { return Marque_fin != Marque_fin_unset; }
    bool Has_marks() const { return Marque_debut != 0.0 || Has_end_mark(); }
};

} // namespace tamvik
