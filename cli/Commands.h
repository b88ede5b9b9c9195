// The commands of tamvik-cli, in one table: each one's name, its --help line and the
// function that runs it. The commands that draw, print or play the roll are run by the
// helper tamvik-cli-media, the one program that links the drawing libraries (Qt Gui) and the
// synthesizer (FluidSynth), so every other command starts on Qt's core alone.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik::cli {

using Command_run = int (*)(const std::vector<std::string> &args); // exit code

struct Command {
    std::string_view Name;
    std::string_view Usage; // one line for --help
    Command_run Run;        // none for the helper's commands: tamvik-cli starts the helper for them
};

// Every command, in the order of --help.
std::span<const Command> Commands();
// The command named `name`, or none.
const Command *Command_named(std::string_view name);

// The helper's file name; it lives beside tamvik-cli or in its helper folder (Program_data).
inline constexpr const char *Media_helper = "tamvik-cli-media";

int Run_advise(const std::vector<std::string> &args);
int Run_command(const std::vector<std::string> &args);
int Run_events(const std::vector<std::string> &args);
int Run_gcode(const std::vector<std::string> &args);
int Run_probe(const std::vector<std::string> &args);
int Run_send(const std::vector<std::string> &args);
int Run_upload(const std::vector<std::string> &args);
// The helper's own (cli/media/main.cpp).
int Run_export(const std::vector<std::string> &args);
int Run_play(const std::vector<std::string> &args);
int Run_render(const std::vector<std::string> &args);

} // namespace tamvik::cli
