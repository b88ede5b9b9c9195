// The cutting order a generation uses: the bands of the travel optimisation, or the
// shortest forward order built from them, with the travel figures the report gives.
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "platform/Progress_gauge.h"
#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <vector>

namespace tamvik {

// The travel of the whole piece, measured while the order "shortest" is built.
struct Travel_figures {
    bool Shortest = false;  // the order "shortest" was used; the figures below are set
    double Bands_mm = 0;    // travel of the bands order
    double Shortest_mm = 0; // travel of the order cut
    double Bound_mm = 0;    // spanning tree over the holes' start points (0 in a trial)
};

// The cutting order of the holes (by start time) for the order of the settings, with the
// band-start flags; `figures` says what the order "shortest" saved. A trial of the width
// search (`trial`) skips the bound. Called by Genere_gcode in place of Optimise_trajet.
List_GC_Finale_t Order_cut(const std::vector<Hole_record> &holes,
                           const Layout_parameters &parameters, const Reglages_values &valeurs,
                           const Scale_record &scale, Progress_gauge *gauge, bool trial,
                           Travel_figures &figures);

// The band-start flags of a cutting order: "1" on a hole when every hole cut before it
// ends at or before the start of every hole cut from it on.
void Mark_band_starts(List_GC_Finale_t &order);

} // namespace tamvik
