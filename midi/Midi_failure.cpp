/*
 * Turns a failure code of the conversion into a translated message and sorts recorded codes into
 * refused and damaged. Midi_error words what is wrong in the bytes, and Midi_file_error why a file
 * could not be opened or read. Both return the code and message together, which
 * Midi_conversion.cpp throws or returns and then stores in the conversion. Piece_refused later
 * works from that stored number alone, so a new code needs a case both in Midi_error and there.
 */
#include "midi/Midi_failure.h"

#include "common/Translation.h"
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"

#include <charconv>

namespace tamvik {

// The line that follows a message with the file offset of the event read last.
static std::string Location_line(uint64_t location) {
    // A 64-bit offset takes at most 16 hex digits, so to_chars cannot run out of room here. It
    // writes no terminating zero, so the loop below must stop at the returned end.
    char hex[20];
    auto end = std::to_chars(hex, hex + sizeof hex, location, 16).ptr;
    std::string offset;
    // to_chars gives lower-case letters, so offset 6719 comes as 1a3f and is shown as 1A3F.
    for (const char *c = hex; c != end; ++c)
        offset += static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c);
    return "\r\n    " + Fill(Tr("Events processed until loc hex: %1"), offset);
}

// The location reaches the message only in the cases that call Location_line; for the others, such
// as the header failures, its value is ignored.
Midi_failure Midi_error(Midi_code code, uint64_t location) {
    std::string message;
    switch (code) {
    case Midi_code::Unexpected_eof:
        message = Tr("*** Midifile corrupt, unexpected EOF.") + Location_line(location);
        break;
    case Midi_code::Delta_time_invalid:
        message = Tr("Midifile corrupt, deltatime invalid format.") + Location_line(location);
        break;
    case Midi_code::Running_status_error:
        message = Tr("Midifile corrupt, running status error.") + (" " + Location_line(location));
        break;
    case Midi_code::No_header_mthd:
        message = Tr("Midifile corrupt: header MThd not in file.");
        break;
    case Midi_code::No_header_mtrk:
        message = Tr("Midifile corrupt, header MTrk not in file.");
        break;
    case Midi_code::Tempo_map_full:
        message = Tr("More than 999 tempochanges. cannot continue processinf.");
        break;
    case Midi_code::Division_zero:
        message = Tr("Midifile corrupt: time division 0 in header MThd.");
        break;
    case Midi_code::Division_smpte:
        message = Tr("Midifile not supported: SMPTE time division in header MThd, only ticks per "
                     "quarter note can be converted.");
        break;
    case Midi_code::Meta_too_long:
        message = Tr("Midifile not supported, meta event of 16384 bytes or more.") +
                  Location_line(location);
        break;
    case Midi_code::Header_incomplete:
        message = Tr("Midifile corrupt: file ends inside header MThd.");
        break;
    case Midi_code::Out_of_memory:
        message = Tr("Midifile too large: not enough memory to convert it.");
        break;
    // The limit is filled in from Time_max_ms, but the 2:46:39 is part of the translated text:
    // 9999999 ms are 9999 whole seconds, or 7200 + 2760 + 39. Changing the constant means changing
    // this text too.
    case Midi_code::Piece_too_long:
        message = Fill(Tr("Midifile not supported: an event lies after %1 ms (2:46:39), the "
                          "longest a piece can last."),
                       std::to_string(Time_max_ms)) +
                  Location_line(location);
        break;
    case Midi_code::Too_many_ticks:
        message = Fill(Tr("Midifile not supported: an event lies after tick %1, the most a track "
                          "can count."),
                       std::to_string(Tick_max)) +
                  Location_line(location);
        break;
    case Midi_code::Tempo_too_slow:
        message =
            Fill(Tr("Midifile not supported: a tempo above %1 microseconds per quarter note."),
                 std::to_string(Tempo_max)) +
            Location_line(location);
        break;
    case Midi_code::Tempo_length:
        message = Tr("Midifile corrupt, tempo event whose length is not 3 bytes.") +
                  Location_line(location);
        break;
    // Read_file reports these three through Midi_file_error, which can name the path and the
    // reason; this wording has neither.
    case Midi_code::Cannot_open:
    case Midi_code::Not_a_file:
    case Midi_code::File_too_large:
        message = Tr("Midifile cannot be read.");
        break;
    }
    // A value outside the cases above arrives here with an empty message.
    return {code, std::move(message)};
}

Midi_failure Midi_file_error(Midi_code code, const std::string &path, const std::string &why) {
    // TRANSLATORS: %2 is why, such as "no such file" or the system's reason
    return {code, Fill(Tr("Midifile %1 cannot be opened: %2."), path, why)};
}

// False does not mean success: the caller must look at the code itself to tell 0 from a damaged
// file.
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
