// What reading a book needs to know of an organ scale: where each track lies across the
// cardboard, how wide its holes are, which note it plays, the roll speed and the bridges.
#pragma once

#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <string>
#include <vector>

namespace tamvik {

struct Book_scale {
    std::string Nom;
    double Width = 0;                // roll width, mm
    double Vitcarton = 0;            // roll speed, mm/s
    std::vector<double> Axes;        // mm from the roll border to each track's axis
    std::vector<double> Hole_widths; // mm across of each track's holes
    std::vector<int> Notes;          // MIDI note of each track
    double Bridge = 0;               // mm of cardboard between two pieces of one note
    double Bridge_step = 0;          // mm of a piece before a bridge (the punch: a strike)
    bool Punch = false;              // holes punched in strikes, not cut by a laser
};

// The scale applied to `scale` and `valeurs` as the layout places it, under `name`. Called
// by the scan command for the scale given and for each scale it tries.
Book_scale Book_scale_of(const std::string &name, const Reglages_values &valeurs,
                         const Scale_record &scale);

// The smallest distance between two neighbouring track axes (0 with fewer than two tracks).
double Minimal_gap(const Book_scale &scale);

} // namespace tamvik
