#include "scan/Notes_of_holes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tamvik {

std::vector<Scan_note> Notes_of_holes(const std::vector<Track_hole> &holes,
                                      const Book_scale &scale) {
    std::vector<Scan_note> notes;
    double piece_start = 0; // start of the last piece of the note being made
    for (const Track_hole &h : holes) {
        if (!notes.empty()) {
            Scan_note &last = notes.back();
            // A laser's piece before a bridge is Bridge_step long; the punch's strikes may overlap
            // (two notes at once on one track, the last strike of a note) into a longer piece.
            const double piece = last.End - piece_start;
            const bool pont =
                scale.Bridge > 0 && h.Start - last.End <= scale.Bridge + Bridge_tolerance &&
                (scale.Punch ? piece >= scale.Bridge_step - Bridge_tolerance
                             : std::abs(piece - scale.Bridge_step) <= Bridge_tolerance);
            if (last.Piste == h.Piste && (h.Start <= last.End || pont)) {
                last.End = std::max(last.End, h.End);
                last.Damaged = last.Damaged || h.Damaged;
                piece_start = h.Start;
                continue;
            }
        }
        const int note = h.Piste < static_cast<int>(scale.Notes.size())
                             ? scale.Notes[static_cast<size_t>(h.Piste)]
                             : 0;
        notes.push_back({h.Piste, note, h.Start, h.End, h.Damaged});
        piece_start = h.Start;
    }
    std::sort(notes.begin(), notes.end(), [](const Scan_note &a, const Scan_note &b) {
        return std::tie(a.Start, a.Piste) < std::tie(b.Start, b.Piste);
    });
    return notes;
}

} // namespace tamvik
