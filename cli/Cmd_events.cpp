// tamvik-cli events FILE: converts a MIDI file and prints its event lines.
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"

#include <iostream>

namespace tamvik::cli {
namespace {

int Events(const std::vector<std::string> &args) {
    if (args.size() != 1) {
        std::cerr << "Usage: tamvik-cli events FILE\n";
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
            std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
    std::cout.flush();
    if (conversion.Code_erreur_midi != 0) {
        std::cerr << conversion.Erreur_midi << '\n';
        return conversion.Code_erreur_midi;
    }
    return 0;
}

} // namespace

int Run_events(const std::vector<std::string> &args) {
    return Events(args);
}
} // namespace tamvik::cli
