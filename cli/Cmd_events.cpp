// tamvik-cli events FILE: converts a MIDI file (or standard input) and prints its event lines.
#include "cli/Cli_platform.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "cli/Standard_streams.h"
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"

namespace tamvik::cli {
namespace {

int Events(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("events", args, line))
        return *end;
    const std::string &file = line.Words.front();
    Event_list list;
    Midi_conversion conversion(file == Standard_stream_name ? Standard_input_piece : file, list);
    No_progress gauge;
    No_pointer pointer;
    if (file == Standard_stream_name) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!Read_standard_input(bytes, Midi_size_max, error)) {
            Print_error("tamvik-cli events: -: " + error + "\n");
            return Exit_failure;
        }
        Convertit_midi_bytes(conversion, bytes, gauge);
    } else {
        Convertit_midi(conversion, gauge, pointer);
    }
    // The lines are written a block at a time: the text of the whole piece is never held.
    std::string block;
    for (const Midi_event &event : list.Events) {
        Append_event_lines(block, list, event);
        if (block.size() >= 1 << 16) {
            Print(block);
            block.clear();
        }
    }
    Print(block);
    Flush_output();
    if (conversion.Code_erreur_midi != 0) {
        Print_error("tamvik-cli events: " + file + ": " + conversion.Erreur_midi + "\n");
        return Exit_failure;
    }
    return Exit_success;
}

} // namespace

int Run_events(const std::vector<std::string> &args) {
    return Events(args);
}
} // namespace tamvik::cli
