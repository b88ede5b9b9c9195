// tamvik-cli events FILE: converts a MIDI file and prints its event lines.
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"

namespace tamvik::cli {
namespace {

int Events(const std::vector<std::string> &args) {
    if (args.size() != 1) {
        Print_error("Usage: tamvik-cli events FILE\n");
        return 2;
    }
    Event_list list;
    Midi_conversion conversion(args[0], list);
    No_progress gauge;
    No_pointer pointer;
    Convertit_midi(conversion, gauge, pointer);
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
        Print_error(conversion.Erreur_midi + "\n");
        return conversion.Code_erreur_midi;
    }
    return 0;
}

} // namespace

int Run_events(const std::vector<std::string> &args) {
    return Events(args);
}
} // namespace tamvik::cli
