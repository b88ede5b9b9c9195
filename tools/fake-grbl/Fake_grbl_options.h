// fake-grbl's command line: the board's configuration, its faults and the terminal's timing.
#pragma once

#include "tools/fake-grbl/Grbl_machine.h"

#include <string>

namespace tamvik::fake_grbl {

struct Fake_grbl_options {
    Machine_options Machine;
    Grbl_settings Settings;
    double Speed_factor = 1; // machine milliseconds per real millisecond
    long Delay_ms = 0;       // before each reply
    long Boot_ms = 50;       // from the port opening to the banner
    long Unplug_after = -1;  // lines received before the terminal is closed
    bool Banner_on_open = true;
    bool Verbose = false;
    bool Help = false;
    bool Version = false;
    std::string Log_path;
};

extern const char *const Usage;

// Reads the arguments; false with a message naming the bad one.
bool Parse_options(int argc, const char *const *argv, Fake_grbl_options &options,
                   std::string &error);

} // namespace tamvik::fake_grbl
