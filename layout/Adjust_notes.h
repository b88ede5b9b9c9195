// The notes of each track made fit for cardboard before the bridges are laid out: notes
// that overlap or touch become one, and cardboard is kept between a note and its repeat,
// a repeat too close to keep it apart being merged into the hole before it.
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "layout/Liste_play.h"
#include "scales/Scales.h"
#include "settings/Reglages_values.h"

#include <cstdint>
#include <vector>

namespace tamvik {

// A note shortened to keep the gap stays at least this long: a shorter opening does not
// sound. The punch keeps at least one strike.
inline constexpr double Min_hole_mm = 2.0;

// What the merge and the gap did to the notes of a generation, for the report.
struct Note_adjustment {
    int Overlapping = 0;    // notes that overlap or touch another of their track, as read
    int Runs = 0;           // the holes those notes make once merged
    bool Merged = false;    // the merge was chosen: the Overlapping notes are now Runs holes
    double Cut_saved = 0;   // by the merge: laser mm of cut, or punch strikes
    int Shortened = 0;      // notes shortened to leave the gap before their repeat
    int Repeats_merged = 0; // repeats too close to keep the gap from the hole before them,
                            // which that hole now runs on through
    // The first of those repeats by time: its start (ms), its MIDI note and its track.
    int32_t First_repeat = 0;
    int16_t First_repeat_note = 0, First_repeat_track = 0;
};

// The shortest hole (mm) a note is shortened to, for the machine of the settings.
double Min_hole_length_mm(const Reglages_values &valeurs);

// Applies the merge and the gap of the settings to the notes on a track (notes on no track
// stay as read) of the sorted `notes` Notes_list gives, returns them sorted, adds the keys
// of the notes on a track to the keys played when it changed any, and fills `figures`; the
// cut saved is measured by laying out both with `parameters` and `Avec_ponts`. Called by
// Genere_gcode and the roll export between Notes_list and Place_trous.
std::vector<Note_record> Adjust_notes(std::vector<Note_record> notes, Played_keys &touches,
                                      const Reglages_values &valeurs, const Scale_record &scale,
                                      const Layout_parameters &parameters, bool Avec_ponts,
                                      Note_adjustment &figures);

// The laser cut length (mm, as the writer measures it) or the punch strikes of the holes.
double Cut_of(const std::vector<Hole_record> &holes, const Reglages_values &valeurs,
              double Vitcarton);

} // namespace tamvik
