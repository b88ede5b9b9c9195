// The notes of a piece as its events give them: each note with its start, end, channel
// and key, as its NOTE and NOOF lines show them. Read by the layout and the advisor.
#pragma once

#include "midi/Midi_events.h"

#include <cstddef>
#include <cstdint>

namespace tamvik {

// General MIDI plays percussion, not melody, on this channel.
inline constexpr int Percussions_channel = 10;

struct Read_note {
    int32_t Debut_ms = 0; // the NOTE line's time
    int32_t Fin_ms = 0;   // the NOOF line's time
    int Canal = 0;        // as the NOTE line gives it, 1 .. 16
    int Touche = 0;       // the NOTE line's key
};

// Calls `note` for every note whose NOTE and NOOF lines both lie among the first
// `Nb_lines` lines of the list (All_lines: every note).
template <class Visit>
void For_each_note(const Event_list &Liste_tran, std::size_t Nb_lines, Visit &&note) {
    std::size_t ligne = 0;
    for (const Midi_event &event : Liste_tran.Events) {
        if (ligne >= Nb_lines)
            break;
        if (event.Kind == Event_kind::Note && ligne + 1 < Nb_lines)
            note(Read_note{event.Time_ms, End_of(event), Channel_of(event), Key_of(event)});
        ligne += Lignes_de(event);
    }
}

} // namespace tamvik
