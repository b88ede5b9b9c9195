// Tools > Transpose...: the note choices (transposition, percussion left out) and the roll
// choices (overlapping notes merged, cardboard between repeats, cutting order) that
// Form1::Apply_notes_choice sets into the settings record.
#pragma once

namespace tamvik {

struct Notes_choice {
    int Transposition = 0;
    bool Without_percussions = false;
    bool Merge_overlaps = false;
    double Min_gap = 0; // mm, 0 = off
    bool Shortest_order = false;
};

} // namespace tamvik
