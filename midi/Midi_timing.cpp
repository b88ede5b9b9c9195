/*
 * Turns ticks into single-precision milliseconds for one track at a time while the tempo changes.
 * Ms_per_tick gives the length of a tick, and Cross_tempo_entries closes the stretch before each
 * tempo change, in the clock and in each sounding note. The sounding list and the slots in the
 * cells point at each other, so both must change together.
 */
#include "midi/Midi_timing.h"

// Every float step below is its own statement and the library is built with
// -ffp-contract=off, so no product and sum are fused and each result is a stored float.

namespace tamvik {

float Ms_per_tick(int32_t tempo, int32_t division) {
    float per_quarter = static_cast<float>(tempo) / static_cast<float>(division);
    float per_tick = per_quarter / 1000.0f;
    return per_tick;
}

void Note_table::Start(int channel, int key, int64_t tick, float velocity) {
    Note_cell &cell = At(channel, key);
    cell.Start_tick = tick;
    cell.Velocity = velocity;
    cell.Slot = static_cast<uint16_t>(Sounding.size());
    Sounding.push_back(static_cast<uint16_t>(channel * Keys + key));
}

// The last index of the list fills the freed place, so nothing is shifted. The cell must be
// sounding, and it is emptied last because its slot is still needed until then.
void Note_table::Stop(int channel, int key) {
    Note_cell &cell = At(channel, key);
    uint16_t moved = Sounding.back();
    Sounding[cell.Slot] = moved;
    At(moved).Slot = cell.Slot;
    Sounding.pop_back();
    cell = Note_cell{};
}

void Note_table::Clear() {
    for (uint16_t index : Sounding)
        At(index) = Note_cell{};
    Sounding.clear();
}

void Start_track(Track_clock &clock, const Tempo_map &map) {
    int32_t division = clock.Division;
    clock = Track_clock{};
    clock.Division = division;
    clock.Tempo = map.Entries[0].Tempo;
    clock.Ms_per_tick = Ms_per_tick(clock.Tempo, division);
}

void Cross_tempo_entries(Track_clock &clock, const Tempo_map &map, Note_table &notes) {
    while (clock.Next_entry < map.Count && map.Entries[clock.Next_entry].Tick <= clock.Tick) {
        const Tempo_entry &entry = map.Entries[clock.Next_entry];
        // Notes are carried over while the clock still holds the old tempo. At 1 ms per tick, a
        // note from tick 100 that meets a change at tick 300 gets 200 ms elapsed and start tick
        // 300.
        for (uint16_t index : notes.Sounding) {
            Note_cell &cell = notes.At(index);
            cell.Elapsed_ms =
                Ms_since(clock.Ms_per_tick, entry.Tick, cell.Start_tick, cell.Elapsed_ms);
            cell.Start_tick = entry.Tick;
        }
        clock.Elapsed_ms =
            Ms_since(clock.Ms_per_tick, entry.Tick, clock.Last_change_tick, clock.Elapsed_ms);
        clock.Last_change_tick = entry.Tick;
        clock.Tempo = entry.Tempo;
        clock.Ms_per_tick = Ms_per_tick(entry.Tempo, clock.Division);
        ++clock.Next_entry;
    }
}

} // namespace tamvik
