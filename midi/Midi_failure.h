// Why a conversion stopped: the code and message that end up in Code_erreur_midi and
// Erreur_midi. Thrown inside the converter only; Convertit_midi_bytes catches it.
#pragma once

#include <cstdint>
#include <string>

namespace tamvik {

enum class Midi_code : int16_t {
    Unexpected_eof = 1,
    Delta_time_invalid = 2,
    Running_status_error = 3,
    No_header_mthd = 5,
    No_header_mtrk = 6,
    Tempo_map_full = 7,
    Division_zero = 8,
    Division_smpte = 9,
    Meta_too_long = 10,
    Header_incomplete = 11,
    Out_of_memory = 12,
    Piece_too_long = 13, // an event after the longest time an event line holds
    Too_many_ticks = 14, // an event at a tick beyond what an event line holds
    Tempo_too_slow = 15, // a tempo beyond what the tempo field holds
    Tempo_length = 16,   // a tempo event whose length is not 3 bytes
    Cannot_open = 17,    // no such file, or it cannot be read
    Not_a_file = 18,     // a folder, a device, a pipe: no MIDI file
    File_too_large = 19, // beyond the size a MIDI file may have
};

struct Midi_failure {
    Midi_code Code;
    std::string Message;
};

// The failure of a code, with the event location (a file offset) where the message shows one;
// called wherever the reading meets a fault.
Midi_failure Midi_error(Midi_code code, uint64_t location = 0);

// The failure to read the file itself, naming it and why (the system's reason, or the size).
Midi_failure Midi_file_error(Midi_code code, const std::string &path, const std::string &why);

} // namespace tamvik
