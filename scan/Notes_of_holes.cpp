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
            const double piece = last.Fin - piece_start;
            const bool pont =
                scale.Bridge > 0 && h.Debut - last.Fin <= scale.Bridge + Bridge_tolerance &&
                (scale.Poincon ? piece >= scale.Bridge_step - Bridge_tolerance
                               : std::abs(piece - scale.Bridge_step) <= Bridge_tolerance);
            if (last.Piste == h.Piste && (h.Debut <= last.Fin || pont)) {
                last.Fin = std::max(last.Fin, h.Fin);
                last.Damaged = last.Damaged || h.Damaged;
                piece_start = h.Debut;
                continue;
            }
        }
        const int note = h.Piste < static_cast<int>(scale.Notes.size())
                             ? scale.Notes[static_cast<size_t>(h.Piste)]
                             : 0;
        notes.push_back({h.Piste, note, h.Debut, h.Fin, h.Damaged});
        piece_start = h.Debut;
    }
    std::sort(notes.begin(), notes.end(), [](const Scan_note &a, const Scan_note &b) {
        return std::tie(a.Debut, a.Piste) < std::tie(b.Debut, b.Piste);
    });
    return notes;
}

} // namespace tamvik
