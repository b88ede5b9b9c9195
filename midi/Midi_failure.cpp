#include "midi/Midi_failure.h"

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
        message = "Midifile not supported, meta event of 16384 bytes or more." +
                  Location_line(location);
        break;
    case Midi_code::Header_incomplete:
        message = "Midifile corrupt: file ends inside header MThd.";
        break;
    case Midi_code::Out_of_memory:
        message = "Midifile too large: not enough memory to convert it.";
        break;
    }
    return {code, std::move(message)};
}

} // namespace tamvik
