// Runs the converter over MIDI bytes built in a test and collects what it leaves: the
// events, and their lines as the event-line writer gives them.
#pragma once

#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Midi_writer.h"

#include <string>
#include <vector>

namespace tamvik::test {

struct Converted {
    Event_list List;
    std::vector<std::string> Lines;
    int Code = 0;
    std::string Message;
    int Redraws = 0;
};

inline Converted Convert(const Bytes &bytes) {
    Converted out;
    Midi_conversion conversion{"piece.mid", out.List};
    Fake_progress gauge;
    Convertit_midi_bytes(conversion, bytes, gauge);
    out.Lines = Event_lines_text(out.List);
    out.Code = conversion.Code_erreur_midi;
    out.Message = conversion.Erreur_midi;
    out.Redraws = gauge.Redraws;
    return out;
}

// The lines of a successful conversion without its closing HEAD and ENDF lines.
inline std::vector<std::string> Event_lines_of(const Converted &converted) {
    auto lines = converted.Lines;
    if (lines.size() >= 2 && lines.back() == "ENDF 9999999")
        lines.resize(lines.size() - 2);
    return lines;
}

} // namespace tamvik::test
