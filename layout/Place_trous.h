// Hole layout: events to notes and playback events, notes to hole records with
// bridges (laser) or rows of strikes (punch).
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "layout/Liste_play.h"
#include "midi/Midi_events.h"
#include "platform/Progress_gauge.h"
#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tamvik {

// The notes among the first `Nb_lines` event lines (All_lines: every note), sorted, with
// every key moved by the transposition and the notes of channel 10 left out when the
// settings say so, and the keys of them Liste_play plays. Called by Genere_gcode and the
// roll export.
std::vector<Note_record> Notes_list(const Event_list &Liste_tran, std::size_t Nb_lines,
                                    Played_keys &touches, const Reglages_values &valeurs);

// The number of hole records Place_trous makes of these notes, give or take one a note,
// counted without laying anything out: the work bound reads it before the layout.
double Count_holes(const std::vector<Note_record> &notes, bool Avec_ponts,
                   const Layout_parameters &parameters, const Reglages_values &valeurs,
                   const Scale_record &scale);

// Lays out the notes on the tracks of the scale and returns the hole records ordered by
// start time; counts the notes on no track in Nb_hors_gamme. On the punch it sets
// Pas_ponts_ms to the punch length. Moves `gauge` when given. Called by Genere_gcode.
std::vector<Hole_record> Place_trous(const std::vector<Note_record> &notes, bool Avec_ponts,
                                     Layout_parameters &parameters, const Reglages_values &valeurs,
                                     const Scale_record &scale, int &Nb_hors_gamme,
                                     Progress_gauge *gauge);

} // namespace tamvik
