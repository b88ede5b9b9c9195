#include "midi/Midi_failure.h"

#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"

#include <charconv>

namespace tamvik {

static std::string Location_line(uint64_t location) {
    char hex[20];
    auto end = std::to_chars(hex, hex + sizeof hex, location, 16).ptr;
    std::string text = "\r\n    Events processed until loc hex: ";
    for (const char *c = hex; c != end; ++c)
        text += static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c);
    return text;
}

Midi_failure Midi_error(Midi_code code, uint64_t location) {
    std::string message;
    switch (code) {
    case Midi_code::Unexpected_eof:
        message = "*** Midifile corrupt, unexpected EOF." + Location_line(location);
        break;
    case Midi_code::Delta_time_invalid:
        message = "Midifile corrupt, deltatime invalid format." + Location_line(location);
        break;
    case Midi_code::Running_status_error:
        message = "Midifile corrupt, running status error. " + Location_line(location);
        break;
    case Midi_code::No_header_mthd:
        message = "Midifile corrupt: header MThd not in file.";
        break;
    case Midi_code::No_header_mtrk:
        message = "Midifile corrupt, header MTrk not in file.";
        break;
    case Midi_code::Tempo_map_full:
        message = "More than 999 tempochanges. cannot continue processinf.";
        break;
    case Midi_code::Division_zero:
        message = "Midifile corrupt: time division 0 in header MThd.";
        break;
    case Midi_code::Division_smpte:
        message = "Midifile not supported: SMPTE time division in header MThd, "
                  "only ticks per quarter note can be converted.";
        break;
    case Midi_code::Meta_too_long:
        message =
            "Midifile not supported, meta event of 16384 bytes or more." + Location_line(location);
        break;
    case Midi_code::Header_incomplete:
        message = "Midifile corrupt: file ends inside header MThd.";
        break;
    case Midi_code::Out_of_memory:
        message = "Midifile too large: not enough memory to convert it.";
        break;
    case Midi_code::Piece_too_long:
        message = "Midifile not supported: an event lies after " + std::to_string(Temps_max_ms) +
                  " ms (2:46:39), the longest a piece can last." + Location_line(location);
        break;
    case Midi_code::Too_many_ticks:
        message = "Midifile not supported: an event lies after tick " + std::to_string(Tick_max) +
                  ", the most a track can count." + Location_line(location);
        break;
    case Midi_code::Tempo_too_slow:
        message = "Midifile not supported: a tempo above " + std::to_string(Tempo_max) +
                  " microseconds per quarter note." + Location_line(location);
        break;
    case Midi_code::Tempo_length:
        message =
            "Midifile corrupt, tempo event whose length is not 3 bytes." + Location_line(location);
        break;
    case Midi_code::Cannot_open:
    case Midi_code::Not_a_file:
    case Midi_code::File_too_large:
        message = "Midifile cannot be read.";
        break;
    }
    return {code, std::move(message)};
}

Midi_failure Midi_file_error(Midi_code code, const std::string &path, const std::string &why) {
    return {code, "Midifile " + path + " cannot be opened: " + why + "."};
}

bool Piece_refused(int16_t Code_erreur_midi) {
    switch (static_cast<Midi_code>(Code_erreur_midi)) {
    case Midi_code::Tempo_map_full:
    case Midi_code::Division_smpte:
    case Midi_code::Meta_too_long:
    case Midi_code::Out_of_memory:
    case Midi_code::Piece_too_long:
    case Midi_code::Too_many_ticks:
    case Midi_code::Tempo_too_slow:
    case Midi_code::Cannot_open:
    case Midi_code::Not_a_file:
    case Midi_code::File_too_large:
        return true;
    case Midi_code::Unexpected_eof:
    case Midi_code::Delta_time_invalid:
    case Midi_code::Running_status_error:
    case Midi_code::No_header_mthd:
    case Midi_code::No_header_mtrk:
    case Midi_code::Division_zero:
    case Midi_code::Header_incomplete:
    case Midi_code::Tempo_length:
        return false;
    }
    return false; // 0: no failure
}

} // namespace tamvik
