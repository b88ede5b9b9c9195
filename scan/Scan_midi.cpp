/*
 * Lays the notes out as the bytes of a MIDI file and gives the marks their times on the same
 * clock. Millimetres become ticks through the beat length, and the tempo is derived from that same
 * length, so the notes play at the roll speed. Vitcarton is a divisor throughout and must be above
 * 0.
 */
#include "scan/Scan_midi.h"

#include "common/Numbers.h"
#include "midi/Midi_bytes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tamvik {

double Time_length(double Vitcarton) {
    // At 60 mm/s half a second is 30 mm, kept as it is; at 8 mm/s it is 4 mm, which rounds to 0
    // and is raised to 10.
    return std::max(10.0, 10 * std::round(Vitcarton / 2 / 10));
}

std::vector<uint8_t> Scan_midi_bytes(const std::vector<Scan_note> &notes, double Vitcarton,
                                     const std::string &nom) {
    const double temps = Time_length(Vitcarton);
    // Microseconds a beat: 30 mm at 60 mm/s gives 500000. The upper limit is the most the event's
    // three bytes hold.
    const auto tempo = static_cast<uint32_t>(
        std::clamp(Round_to_int64(temps / Vitcarton * 1e6), int64_t{1}, int64_t{0xFFFFFF}));
    struct Event {
        int64_t Tick;
        bool On;
        int Note;
    };
    std::vector<Event> events;
    auto tick = [&](double mm) {
        return std::max<int64_t>(0, Round_to_int64(mm * Ticks_per_beat / temps));
    };
    for (const Scan_note &n : notes) {
        // A note lasts at least one tick. With both ends on one tick the sort below would put its
        // end before its start, and the note would be left sounding.
        const int64_t on = tick(n.Start), off = std::max(on + 1, tick(n.End));
        events.push_back({on, true, n.Note});
        events.push_back({off, false, n.Note});
    }
    // At one tick a note ends before the next one starts.
    std::sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return std::tie(a.Tick, a.On, a.Note) < std::tie(b.Tick, b.On, b.Note);
    });
    std::vector<uint8_t> track;
    Put_variable_length(track, 0);
    track.insert(track.end(), {0xFF, 0x03});
    const std::string name = nom.substr(0, 127);
    Put_variable_length(track, static_cast<uint32_t>(name.size()));
    track.insert(track.end(), name.begin(), name.end());
    Put_variable_length(track, 0);
    track.insert(track.end(), {0xFF, 0x51, 0x03});
    Put_big_endian(track, tempo, 3);
    int64_t now = 0;
    for (const Event &e : events) {
        // Events carry the time since the one before, which the sort keeps from being negative.
        // The cap is the largest value a MIDI variable-length number can hold.
        Put_variable_length(track,
                            static_cast<uint32_t>(std::min<int64_t>(e.Tick - now, 0x0FFFFFFF)));
        now = e.Tick;
        track.insert(track.end(),
                     {static_cast<uint8_t>(e.On ? 0x90 : 0x80), static_cast<uint8_t>(e.Note & 0x7F),
                      static_cast<uint8_t>(e.On ? 100 : 0)});
    }
    Put_variable_length(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1};
    Put_big_endian(file, Ticks_per_beat, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk's length precedes its bytes, which is why the track is built completely before the
    // file.
    Put_big_endian(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

Scan_places Places_of(const Scan_result &result) {
    Scan_places places{result.Echelle, {}};
    const auto add = [&](const std::vector<Scan_mark> &marks, bool abime) {
        // Millimetres over mm/s, times 1000, gives milliseconds: 90 mm at 60 mm/s is 1500.
        for (const Scan_mark &m : marks)
            places.Places.push_back({abime, m.Y * 1000 / result.Vitcarton, m.X, m.Piste});
    };
    add(result.Damaged_holes, true);
    add(result.Off_track, false);
    return places;
}

} // namespace tamvik
