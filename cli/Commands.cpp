#include "cli/Commands.h"

namespace tamvik::cli {

namespace {

constexpr Command Table[] = {
    {"advise", "advise FILE.mid   notes off the scale for each transposition and MIDI channel",
     nullptr},
    {"command", "command [--port N | --device PATH] LINE...   send lines as the console does",
     &Machine_helper},
    {"events", "events FILE   convert a MIDI file and print its event lines", nullptr},
    {"export",
     "export FILE.mid [--pdf roll.pdf] [--paper a4|letter] [--svg roll.svg]   print or cut the "
     "roll elsewhere",
     &Media_helper},
    {"gcode",
     "gcode [--machine laser|punch] [--scale NAME] [--output FILE] [--merge-overlaps] "
     "[--min-gap MM] [--order bands|shortest] FILE.mid...",
     nullptr},
    {"play",
     "play FILE.mid --output preview.wav [--from MS] [--to MS]   render the roll's notes to a WAV",
     &Media_helper},
    {"probe", "probe [--port N | --device PATH]   detect a Grbl on the machine's serial port",
     &Machine_helper},
    {"render", "render FILE.mid --output roll.png [--zoom Z]   draw the roll as a PNG",
     &Media_helper},
    {"scan",
     "scan IMAGE... --output piece.mid [--scale NAME] [--machine laser|punch]   read a book back "
     "from its images into a MIDI file",
     &Scan_helper},
    {"send",
     "send [--port N | --device PATH] [--simulate] FILE.mid | FILE.mid.rep   stream a piece to "
     "Grbl as Punch does",
     &Machine_helper},
    {"upload",
     "upload --board uno|nano|nano-old [--port N | --device PATH] [--hex FILE]   write Grbl onto "
     "the board",
     &Machine_helper},
};

} // namespace

std::span<const Command> Commands() {
    return Table;
}

const Command *Command_named(std::string_view name) {
    for (const Command &command : Table)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace tamvik::cli
