// The settings record's values as the layout, the view and the machine compute with them,
// taken once per use (a generation, a redraw, a jog key) from what each setting of the
// record reads; and the roll's time-to-length conversion. Which value each setting gives
// is its row's in the settings table (Settings_table).
#pragma once

#include "settings/Reglages.h"

#include <string>
#include <string_view>

namespace tamvik {

// The largest cardboard kept between repeats, in mm: more would shorten every note of a tune.
inline constexpr double Min_gap_max = 20.0;

// Each number by the leading-number rule (a text without one reads 0).
struct Reglages_values {
    bool Laser = true; // Type_machine is "Laser", in any case
    double AdressePort = 0, VitesseF = 0, OrigineX = 0, VitesseF_poin = 0, OrigineX_poin = 0;
    double Laser_power = 0, Lgponts = 0, Dist_ponts = 0, Fourchette = 0, L_poincon = 0;
    bool Gen_entete = false; // the stored flag reads 1
    double Vitcarton = 0, Ldecoupe = 0, Dist_notes = 0, Talon = 0, BassesKW = 0;
    double duree_trou_poincon = 0, duree_metre_laser = 0;
    double nb_notes = 0, longueur_pli = 0;
    int Transposition = 0;            // whole semitones, at most 127 either way
    bool Without_percussions = false; // the stored flag reads 1
    bool Merge_overlaps = false;      // the stored flag reads 1
    double Min_gap = 0;               // mm, never negative, at most Min_gap_max
    bool Shortest_order = false;      // Cutting_order is exactly "shortest"

    // The feed rate and X origin of the machine type selected.
    double Machine_speed() const { return Laser ? VitesseF : VitesseF_poin; }
    double Machine_origin() const { return Laser ? OrigineX : OrigineX_poin; }
};

// The highest laser power a file or a command may ask for (Grbl's S word).
inline constexpr double Laser_power_max = 1000;

// The laser power as Grbl gets it: the number read, held within 0 to Laser_power_max,
// written like a coordinate; never the typed text. Used by the G-code writer and the
// machine's laser commands.
std::string Laser_power_text(const Reglages &record);

// True when two texts of one setting say the same: the same number ("6.30" is "6.3"), the
// same machine type whatever its case, else the same text. The resume check compares so.
bool Same_setting(std::string_view key, std::string_view a, std::string_view b);

// Every setting of the record as the computations read it. Called where a generation, a
// redraw or a key starts its work.
Reglages_values Read_values(const Reglages &record);

// A time of the piece (ms) as a length along the roll (mm) at the roll speed (mm/s).
inline double Mm_on_roll(double ms, double Vitcarton) {
    return ms * Vitcarton / 1000;
}
// A length along the roll (mm) as a time of the piece (ms); the caller checks the speed.
inline double Ms_on_roll(double mm, double Vitcarton) {
    return mm * 1000 / Vitcarton;
}

} // namespace tamvik
