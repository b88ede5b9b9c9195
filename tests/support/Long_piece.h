// A long piece for benchmarks and fuzz seeds, as MIDI file bytes: by default 30 minutes,
// 16 tracks, 50 000 notes and 200 tempo changes (format 1, tempo map in the first track).
#pragma once

#include "tests/support/Midi_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tamvik::bench {

struct Long_piece_shape {
    int Tracks = 16;
    int Notes = 50000;       // over all tracks
    int Tempo_changes = 200; // in the first track, alternating 450000 and 550000 us
    int Minutes = 30;        // at the mean tempo of 500000 us per quarter
    uint16_t Division = 480;
};

// The file's bytes; every track plays one note after another on its own channel.
inline std::vector<uint8_t> Long_piece(const Long_piece_shape &shape = {}) {
    struct Timed {
        int64_t Tick;
        std::vector<uint8_t> Bytes; // the event without its delta
    };
    const int64_t total_ticks = int64_t{shape.Minutes} * 60 * 2 * shape.Division;
    std::vector<test::Midi_track> tracks(static_cast<size_t>(shape.Tracks));
    for (int t = 0; t < shape.Tracks; ++t) {
        std::vector<Timed> events;
        if (t == 0)
            for (int i = 0; i < shape.Tempo_changes; ++i) {
                uint32_t tempo = i % 2 ? 550000 : 450000;
                events.push_back({total_ticks * i / shape.Tempo_changes,
                                  {0xFF, 0x51, 3, static_cast<uint8_t>(tempo >> 16),
                                   static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)}});
            }
        const uint8_t channel = static_cast<uint8_t>(t % 16);
        events.push_back({0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(t)}});
        const int notes = shape.Notes / shape.Tracks + (t < shape.Notes % shape.Tracks ? 1 : 0);
        const int64_t step = notes > 0 ? total_ticks / notes : total_ticks;
        for (int n = 0; n < notes; ++n) {
            const auto key = static_cast<uint8_t>(36 + (n * 7 + t * 5) % 48);
            const int64_t on = step * n;
            events.push_back({on, {static_cast<uint8_t>(0x90 | channel), key, 100}});
            events.push_back({on + step * 3 / 4, {static_cast<uint8_t>(0x80 | channel), key, 0}});
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Timed &a, const Timed &b) { return a.Tick < b.Tick; });
        int64_t now = 0;
        auto &track = tracks[static_cast<size_t>(t)];
        for (const auto &event : events) {
            track.Delta(static_cast<uint32_t>(event.Tick - now));
            track.Events.insert(track.Events.end(), event.Bytes.begin(), event.Bytes.end());
            now = event.Tick;
        }
        track.End();
    }
    return test::Midi_file(1, shape.Division, tracks);
}

} // namespace tamvik::bench
