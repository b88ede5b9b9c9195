// The events of a converted piece held as small records (Liste_tran): what the converter
// produces once and the layout, the width search, the advisor and the export read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tamvik {

// The kind of an event, one per mnemonic of its event line.
enum class Event_kind : uint8_t {
    Note,   // NOTE, with the NOOF line that follows it: one record for the pair
    Kaft,   // key pressure: channel, key, pressure
    Conc,   // control change: channel, controller, value
    Prgc,   // program change: channel, program
    Caft,   // channel pressure: channel, pressure
    Pben,   // pitch bend: channel; Valeur the 14-bit value
    Mqtr,   // quarter frame: its byte
    Sngp,   // song position: Valeur
    Sngs,   // song select: its byte
    Status, // a lone system status byte F4 .. FE ("FxXX"): its low nibble
    Seqn,   // sequence number: Valeur
    Text,   // the seven text events TEXT .. CUEP: Valeur indexes Texts
    Auth,
    Tnam,
    Inst,
    Lyrc,
    Mark,
    Cuep,
    Temp, // tempo: Valeur, microseconds per quarter note
    Smpt, // SMPTE offset: hours, minutes, seconds; Valeur frames × 256 + fractional frames
    Time, // time signature: numerator, denominator, clocks; Valeur the 32nds per quarter
    Keys, // key signature: sharps or flats as their raw byte, minor
    Head, // the closing HEAD line: the piece's latest note end in Time_ms, its name in Texts
    Endf, // the closing ENDF line
};

// One event: 16 bytes, where its event line takes about sixty.
struct Midi_event {
    int32_t Time_ms = 0; // the event's time; a note's start
    int32_t Tick = 0;    // a note's tick is the one of its end, as its lines give it
    Event_kind Kind = Event_kind::Note;
    // The byte-sized fields in the order of the line: a note's channel 1 .. 16, key, velocity.
    std::array<uint8_t, 3> Octets{};
    int32_t Valeur = 0; // the wide field: a note's duration, the tempo, a text's index ...
    friend bool operator==(const Midi_event &, const Midi_event &) = default;
};

// A note's fields by their names.
inline int Channel_of(const Midi_event &note) {
    return note.Octets[0];
}
inline int Key_of(const Midi_event &note) {
    return note.Octets[1];
}
inline int32_t End_of(const Midi_event &note) {
    return note.Time_ms + note.Valeur;
}

// The converted piece: the events in the order of their lines and the texts they name.
struct Event_list {
    std::vector<Midi_event> Events;
    std::vector<std::string> Texts; // of the text events and the HEAD line, by their Valeur
    void Clear() {
        Events.clear();
        Texts.clear();
    }
    friend bool operator==(const Event_list &, const Event_list &) = default;
};

// The number of lines of an event: a note has two (NOTE and NOOF), any other event one.
inline std::size_t Lignes_de(const Midi_event &event) {
    return event.Kind == Event_kind::Note ? 2 : 1;
}

// A line count that takes every event of a list.
inline constexpr std::size_t All_lines = std::numeric_limits<std::size_t>::max();

} // namespace tamvik
