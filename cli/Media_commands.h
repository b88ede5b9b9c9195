// The commands tamvik-cli leaves to its helper tamvik-cli-media, the one program that links
// the drawing libraries (Qt Gui) and the synthesizer (FluidSynth): their names and --help
// lines, shared by both programs, so every other command starts on Qt's core alone.
#pragma once

#include <string_view>

namespace tamvik::cli {

struct Media_command {
    std::string_view Name;
    std::string_view Usage; // one line for --help
    bool Draws_text;        // needs fonts, so a GUI application (offscreen): the printed roll
};

inline constexpr Media_command Media_commands[] = {
    {"export", "export FILE.mid [--pdf roll.pdf] [--paper a4|letter] [--svg roll.svg]   print or cut "
               "the roll elsewhere",
     true},
    {"play", "play FILE.mid --output preview.wav [--from MS] [--to MS]   render the roll's notes to a WAV",
     false},
    {"render", "render FILE.mid --output roll.png [--zoom Z]   draw the roll as a PNG", false},
};

// The helper's file name; it lives beside tamvik-cli or in its helper folder (Program_data).
inline constexpr const char *Media_helper = "tamvik-cli-media";

// The media command named `name`, or none.
inline const Media_command *Media_command_named(std::string_view name) {
    for (const Media_command &command : Media_commands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace tamvik::cli
