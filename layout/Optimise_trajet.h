// Travel optimisation: the holes ordered by start time are cut band by band, one
// optimising width of roll at a time, sweeping across the tracks once per band.
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "platform/Progress_gauge.h"

#include <vector>

namespace tamvik {

// Squared straight distance between the start points of two holes (track axis, start Y);
// a missing hole (nullptr) stands at track 0, time 0. Used for comparisons only.
double distF(const Hole_record *a, const Hole_record *b, const Layout_parameters &parameters);

// Orders one band, given in track order (then start), track by track upward or, with
// Depuis_le_haut, downward; each track runs in the direction nearer to the hole before.
// Appends the band so ordered to the cutting order `final`, its first hole flagged as a band
// start when `debut_bande`. Called by Optimise_trajet once per band.
void Ordonne_bande(const std::vector<Hole_record> &band, bool Depuis_le_haut,
                   const Layout_parameters &parameters, bool debut_bande, List_GC_Finale_t &final);

// The cutting order of List_GC_Ycroissant (holes by start time) in bands of Fourchette_ms,
// with the band-start flags. Moves `gauge` per hole when given. Called by Genere_gcode.
List_GC_Finale_t Optimise_trajet(const std::vector<Hole_record> &List_GC_Ycroissant,
                                 const Layout_parameters &parameters, Progress_gauge *gauge);

} // namespace tamvik
