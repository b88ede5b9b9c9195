// Why a conversion stopped: the code and message that end up in Code_erreur_midi and
// Erreur_midi. Thrown inside the converter only; Convertit_midi_octets catches it.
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
};

struct Midi_failure {
    Midi_code Code;
    std::string Message;
};

// The failure of a code, with the event location (a file offset) where the message shows one;
// called wherever the reading meets a fault.
Midi_failure Midi_error(Midi_code code, uint64_t location = 0);

} // namespace tamvik
