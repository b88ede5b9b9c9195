// The notes of a piece as the event lines give them: each NOTE line paired with the NOOF
// line that follows it, with its channel and key. Read by the layout and the advisor.
#pragma once

#include "midi/Event_lines.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tamvik {

// General MIDI plays percussion, not melody, on this channel.
inline constexpr int Canal_percussions = 10;

struct Note_lue {
    double Debut_ms = 0; // the NOTE line's time
    double Fin_ms = 0;   // the NOOF line's time
    double Canal = 0;    // as the NOTE line gives it, 1 .. 16
    double Touche = 0;   // the NOTE line's key, its last three digits
};

// Calls `note` for every NOTE line among the first `Nb_lignes` lines that a NOOF line
// follows before the next NOTE line (the converter writes each NOOF right after its NOTE;
// a stray NOOF pairs with nothing).
template <class Visit>
void Pour_chaque_note(const std::vector<std::string> &Liste_tran, std::size_t Nb_lignes,
                      Visit &&note) {
    const std::size_t count = std::min(Nb_lignes, Liste_tran.size());
    bool pending = false;
    Note_lue current;
    for (std::size_t i = 0; i < count; ++i) {
        const Event_fields line = Lit_ligne_evenement(Liste_tran[i]);
        if (line.Mnemonique == "NOTE") {
            current.Debut_ms = line.Temps_ms;
            current.Canal = line.Canal;
            current.Touche = line.Note;
            pending = true;
        } else if (line.Mnemonique == "NOOF" && pending) {
            current.Fin_ms = line.Temps_ms;
            pending = false;
            note(current);
        }
    }
}

} // namespace tamvik
