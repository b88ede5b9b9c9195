// The notes of a book from its holes: the pieces of one laser note, cut apart by bridges,
// and the strikes of one punched note joined into one note.
#pragma once

#include "scan/Book_scale.h"
#include "scan/Track_holes.h"

#include <vector>

namespace tamvik {

struct Scan_note {
    int Piste = 0;
    int Note = 0;              // the track's MIDI note
    double Start = 0, End = 0; // mm along the book
    bool Damaged = false;      // a hole of it looks damaged
};

// A gap is a bridge when it is no longer than the scale's bridge and this much, after a piece
// of a bridged note's length give or take this much.
inline constexpr double Bridge_tolerance = 0.6;

// The holes (by track, then along) joined into notes, ordered by start then track.
std::vector<Scan_note> Notes_of_holes(const std::vector<Track_hole> &holes,
                                      const Book_scale &scale);

} // namespace tamvik
