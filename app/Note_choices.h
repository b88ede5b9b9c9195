// Tools > Transpose...: the note choices (transposition, percussion left out) and the roll
// choices (overlapping notes merged, cardboard between repeats, cutting order) set into
// the settings record, and the open piece generated again with them.
#pragma once

#include "app/Form1.h"

namespace tamvik {

struct Choix_notes {
    int Transposition = 0;
    bool Sans_percussions = false;
    bool Merge_overlaps = false;
    double Min_gap = 0;   // mm, 0 = off
    bool Shortest_order = false;
};

// Stores the choices in the record (saved at shutdown with the other settings); when they
// change and a piece is open, generates it again; while a job or a playback runs, as the
// message list says, Punch waits for the generation that follows its end. Called by the
// Transpose dialog.
void Applique_choix_notes(Form1 &form, const Choix_notes &choix);

} // namespace tamvik
