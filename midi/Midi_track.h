// Reading of the track chunks of a MIDI file: delta times, channel, system and meta
// events, each turned into its event record with the shared tempo map.
#pragma once

#include "midi/Midi_events.h"
#include "midi/Midi_reader.h"
#include "midi/Midi_timing.h"

namespace tamvik {

// Everything one conversion keeps from track to track.
struct Track_state {
    Track_state(Midi_reader &in, Event_list &list) : In(in), List(list) {}
    Midi_reader &In;
    Event_list &List;
    int Format = 0;
    bool First_track = true;
    Tempo_map Map;
    Track_clock Clock;
    Note_table Notes;
    int Running_status = 0; // 0: none yet; kept across tracks
    int Denominator = 4;    // time signature denominator
    float Latest_end_ms = 0;
};

// Reads one track chunk from its "MTrk" to its end-of-track event; called by the
// conversion for each track the header announces.
void Read_track(Track_state &state);

} // namespace tamvik
