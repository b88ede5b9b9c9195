// The timing model of the converter: the tempo map shared by all tracks, the time state of
// one track, and the table of sounding notes, all in single-precision milliseconds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tamvik {

struct Tempo_entry {
    int64_t Tick = 0;
    int32_t Tempo = 500000; // microseconds per quarter note
};

// Entry 0 is tick 0 at 500000; the first Count entries are the real ones. At most
// Max_entries can be stored; the list grows as tempos come, most pieces having a few.
struct Tempo_map {
    static constexpr int Max_entries = 999;
    std::vector<Tempo_entry> Entries = std::vector<Tempo_entry>(1);
    int Count = 1;
};

struct Track_clock {
    int32_t Division = 1; // ticks per quarter note
    int64_t Tick = 0;     // absolute tick in the track
    int64_t Last_change_tick = 0;
    float Elapsed_ms = 0; // ms up to the last tempo change reached
    int32_t Tempo = 500000;
    float Ms_per_tick = 0;
    int Next_entry = 0; // next tempo entry to reach
};

struct Note_cell {
    int64_t Start_tick = -1; // -1: no note sounding
    int32_t Count = 0;       // note-ons not yet ended
    float Elapsed_ms = 0;    // ms before the start tick was moved to a tempo change
    float Velocity = 0;
    uint16_t Slot = 0; // place in Note_table::Sounding while the note sounds
};

// Cells by channel 0 .. 15 and key byte 0 .. 255 (a corrupt key byte still has a cell),
// with the list of sounding cells so tempo changes and track starts touch only those. A
// channel's cells are made when the channel is first met: most pieces use a few channels.
struct Note_table {
    static constexpr int Keys = 256;
    using Channel_cells = std::array<Note_cell, Keys>;
    std::array<std::unique_ptr<Channel_cells>, 16> Channels;
    std::vector<uint16_t> Sounding; // channel × Keys + key of each sounding cell

    Note_cell &At(int channel, int key) {
        std::unique_ptr<Channel_cells> &cells = Channels[static_cast<size_t>(channel)];
        if (!cells)
            cells = std::make_unique<Channel_cells>();
        return (*cells)[static_cast<size_t>(key)];
    }
    Note_cell &At(uint16_t index) { return At(index / Keys, index % Keys); }
    // Marks a cell as sounding from a tick.
    void Start(int channel, int key, int64_t tick, float velocity);
    // Empties a cell once its note is written.
    void Stop(int channel, int key);
    // Empties the table at the start of a track.
    void Clear();
};

// tempo / division / 1000, each step in single precision.
float Ms_per_tick(int32_t tempo, int32_t division);

// ms_per_tick × (tick − from) + base, each step stored in single precision: the time of a
// tick counted from a point whose time is base. Inline in the converter's loop: every file
// that includes this header is built with -ffp-contract=off, so no step is fused.
inline float Ms_since(float ms_per_tick, int64_t tick, int64_t from, float base) {
    float ticks = static_cast<float>(tick - from);
    float product = ms_per_tick * ticks;
    float sum = product + base;
    return sum;
}

// Resets the clock at the start of a track; the track starts with tempo entry 0.
void Start_track(Track_clock &clock, const Tempo_map &map);

// Reaches the tempo entries at or before the clock's tick that Reach_tempo_entries found.
void Cross_tempo_entries(Track_clock &clock, const Tempo_map &map, Note_table &notes);

// Reaches every tempo entry at or before the clock's tick, carrying the sounding notes
// across each change; called after each delta time.
inline void Reach_tempo_entries(Track_clock &clock, const Tempo_map &map, Note_table &notes) {
    if (clock.Next_entry < map.Count &&
        map.Entries[static_cast<size_t>(clock.Next_entry)].Tick <= clock.Tick)
        Cross_tempo_entries(clock, map, notes);
}

// Time in ms of the clock's current tick, not yet rounded.
inline float Event_ms(const Track_clock &clock) {
    return Ms_since(clock.Ms_per_tick, clock.Tick, clock.Last_change_tick, clock.Elapsed_ms);
}

} // namespace tamvik
