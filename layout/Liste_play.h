// Liste_play made from the sorted notes of a generation: their NOTE events come in the
// notes' order already, so only the NOOF events are sorted, then the two are merged.
#pragma once

#include "layout/Hole_lists.h"
#include "layout/Sort_by_key.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tamvik {

// Fills Liste_play, sorted, with a NOTE and a NOOF event for each note `joue` keeps;
// `notes` must be sorted.
template <class Joue>
void Remplit_liste_play(const std::vector<Note_record> &notes, Joue &&joue, std::vector<Play_event> &Liste_play) {
    std::size_t m = 0;
    for (const Note_record &n : notes)
        m += joue(n) ? 1 : 0;
    Liste_play.assign(2 * m, Play_event{});
    // The NOOF events, sorted, in the second half; the merge writes from the front and never
    // passes the next NOOF it reads.
    std::size_t off = m;
    for (const Note_record &n : notes)
        if (joue(n))
            Liste_play[off++] = {n.Fin, n.Note, false};
    Sort_by_key(std::span<Play_event>(Liste_play).subspan(m));
    std::size_t out = 0;
    off = m;
    for (const Note_record &n : notes) {
        if (!joue(n))
            continue;
        const Play_event on{n.Debut, n.Note, true};
        while (off < 2 * m && Liste_play[off] < on)
            Liste_play[out++] = Liste_play[off++];
        Liste_play[out++] = on;
    }
}

} // namespace tamvik
