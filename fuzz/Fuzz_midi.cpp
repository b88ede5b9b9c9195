// Fuzzes the MIDI converter over raw file bytes: every run must end either with the
// closing ENDF line and code 0, or with a non-zero code, a message and no ENDF line;
// the lines of whatever it left can be written.
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"
#include "platform/fake/Fakes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tamvik::Event_list list;
    tamvik::Midi_conversion conversion("fuzz.mid", list);
    tamvik::Fake_progress gauge;
    tamvik::Convertit_midi_bytes(conversion, {data, size}, gauge);
    const std::vector<std::string> lines = tamvik::Event_lines_text(list);
    const bool ended = !lines.empty() && lines.back() == "ENDF 9999999";
    const bool ok = conversion.Code_erreur_midi == 0 ? ended && conversion.Erreur_midi.empty()
                                                     : !ended && !conversion.Erreur_midi.empty();
    if (!ok)
        std::abort();
    return 0;
}
