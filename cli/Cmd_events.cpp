// tamvik-cli events FILE: converts a MIDI file and prints its event lines.
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "midi/Midi_conversion.h"

#include <iostream>

namespace tamvik::cli {
namespace {

int Events(const std::vector<std::string> &args) {
    if (args.size() != 1) {
        std::cerr << "Usage: tamvik-cli events FILE\n";
        return 2;
    }
    std::vector<std::string> lines;
    Midi_conversion conversion(args[0], lines);
    No_progress gauge;
    No_pointer pointer;
    Convertit_midi(conversion, gauge, pointer);
    for (const auto &line : lines)
        std::cout << line << '\n';
    std::cout.flush();
    if (conversion.Code_erreur_midi != 0) {
        std::cerr << conversion.Erreur_midi << '\n';
        return conversion.Code_erreur_midi;
    }
    return 0;
}

const Command_registration registration{
    {"events", "events FILE   convert a MIDI file and print its event lines", Events}};

} // namespace
} // namespace tamvik::cli
