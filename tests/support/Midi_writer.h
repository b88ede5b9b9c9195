// Builds Standard MIDI File bytes for tests, benchmarks and fuzz seeds: a header chunk,
// track chunks of events with their delta times, and raw bytes wherever a fault is wanted.
#pragma once

#include "midi/Midi_bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tamvik::test {

using Bytes = std::vector<uint8_t>;

// "MThd", length 6, format, track count, division (ticks per quarter note).
inline Bytes Header_chunk(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes out = {'M', 'T', 'h', 'd'};
    Put_big_endian(out, 6, 4);
    Put_big_endian(out, format, 2);
    Put_big_endian(out, tracks, 2);
    Put_big_endian(out, division, 2);
    return out;
}

// The events of one track; each event method takes its delta time first. Channels are
// 0 .. 15 as in the status byte. Nothing is checked, so any fault can be written.
struct Midi_track {
    Bytes Events;

    Midi_track &Raw(std::initializer_list<uint8_t> bytes) {
        Events.insert(Events.end(), bytes);
        return *this;
    }
    Midi_track &Delta(uint32_t ticks) {
        Put_variable_length(Events, ticks);
        return *this;
    }
    // A channel event: the status byte and its data bytes.
    Midi_track &Channel(uint32_t delta, uint8_t status, std::initializer_list<uint8_t> data) {
        Delta(delta).Events.push_back(status);
        return Raw(data);
    }
    Midi_track &Note_on(uint32_t delta, int channel, int key, int velocity) {
        return Channel(delta, static_cast<uint8_t>(0x90 | channel),
                       {static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
    }
    Midi_track &Note_off(uint32_t delta, int channel, int key, int velocity = 64) {
        return Channel(delta, static_cast<uint8_t>(0x80 | channel),
                       {static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
    }
    // FF type length data, the length as a variable-length quantity.
    Midi_track &Meta(uint32_t delta, uint8_t type, const Bytes &data) {
        Delta(delta).Raw({0xFF, type});
        Put_variable_length(Events, static_cast<uint32_t>(data.size()));
        Events.insert(Events.end(), data.begin(), data.end());
        return *this;
    }
    Midi_track &Text(uint32_t delta, uint8_t type, std::string_view text) {
        return Meta(delta, type, Bytes(text.begin(), text.end()));
    }
    Midi_track &Tempo(uint32_t delta, uint32_t microseconds_per_quarter) {
        Bytes data;
        Put_big_endian(data, microseconds_per_quarter, 3);
        return Meta(delta, 0x51, data);
    }
    Midi_track &End(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }
};

// "MTrk", the length of the events (or a stated length, true or not), the events.
inline Bytes Track_chunk(const Midi_track &track) {
    Bytes out = {'M', 'T', 'r', 'k'};
    Put_big_endian(out, static_cast<uint32_t>(track.Events.size()), 4);
    out.insert(out.end(), track.Events.begin(), track.Events.end());
    return out;
}
inline Bytes Track_chunk(const Midi_track &track, uint32_t stated_length) {
    Bytes out = Track_chunk(track);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(stated_length >> (8 * (3 - i)));
    return out;
}

inline Bytes &operator+=(Bytes &out, const Bytes &more) {
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// A whole file: the header for these tracks, then their chunks.
inline Bytes Midi_file(uint16_t format, uint16_t division, const std::vector<Midi_track> &tracks) {
    Bytes out = Header_chunk(format, static_cast<uint16_t>(tracks.size()), division);
    for (const auto &track : tracks)
        out += Track_chunk(track);
    return out;
}

} // namespace tamvik::test
