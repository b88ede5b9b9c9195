// The piece that is open: its file, the batch of rolls it belongs to, the resume point
// and the marks that limit what is generated, punched and played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

inline constexpr double Marque_fin_unset = 500000.0; // "no end mark"

struct Piece_state {
    std::string Fichier_midi;                // full path of the MIDI file
    std::string Titre_fichier;               // file name without folder: names the G-code file
    std::vector<std::string> Liste_fichiers; // the files of the last open dialog
    int Nb_fichiers = 0;
    int16_t Index_fichier = 0;
    bool Fichier_suivant = false;
    int16_t Distance_rouleaux = 0;
    bool Reprise = false;
    double Reprise_temps = 0.0;
    double Reprise_X = 0.0;
    double Dernier_temps = 0.0;
    double Dernier_X = 0.0;
    int16_t Longueur_nom = 0; // non-zero while a piece is loaded
    double Marque_debut = 0.0;
    double Marque_fin = Marque_fin_unset;

    bool Has_end_mark() const { return Marque_fin != Marque_fin_unset; }
    bool Has_marks() const { return Marque_debut != 0.0 || Has_end_mark(); }
};

} // namespace tamvik
