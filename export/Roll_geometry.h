// The roll of the open piece in millimetres, for the printed and the SVG export: its two
// edges, the track axes, the holes (whole notes, and as the machine cuts them), the folds.
#pragma once

#include "layout/Generation.h"

#include <string>
#include <vector>

namespace tamvik {

// X across the roll from its border (the first track's side), Y along it from its start.
struct Rectangle_mm {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct Roll_geometry {
    std::string Title;                     // the piece's file title
    double Width = 0;                      // roll width
    double Length = 0;                     // roll length, a whole number of folds if any
    std::vector<double> Axes;              // X of every track's axis
    std::vector<Rectangle_mm> Whole_holes; // one per note on a track, its whole length
    std::vector<Rectangle_mm> Cut_holes;   // the cutting order's holes as the machine cuts them
    std::vector<double> Plis;              // Y of every fold line inside the roll
};

// What the export reads of the main window's state: the last generation and its sources.
struct Export_sources {
    const Event_list &Liste_tran;
    const Generation_state &State;
    const Reglages &Record;
    const Scale_record &Scale;
    const Piece_state &Piece;
};

// Room left after the last hole before the roll ends.
inline constexpr double Roll_end_margin = 10.0;

// The geometry of the last generation's roll with the settings it was made with. Called by
// the export (Export_roll).
Roll_geometry Roll_geometry_of(const Export_sources &sources);

} // namespace tamvik
