// What one G-code block (or "$J=" jog) does on fake-grbl's board: Grbl 1.1's checks in its
// order, the modal state, and the steps the block runs (moves, dwell, spindle, waits).
#pragma once

#include "tools/fake-grbl/Gcode_words.h"
#include "tools/fake-grbl/Grbl_settings.h"
#include "tools/fake-grbl/Planner.h"

#include <string>
#include <vector>

namespace tamvik::fake_grbl {

// The parser's modal state; a reset brings back these values.
struct Gcode_state {
    int Motion = 0, Plane = 170, Distance = 900, Feed_mode = 940, Units = 210;
    int Coordinates = 540, Spindle = 50; // G54, M5
    bool Flood = false, Mist = false;
    double Feed = 0, Speed = 0;
    int Tool = 0;
    double Position[3] = {0, 0, 0}; // machine position once the blocks planned so far have run
    double G92[3] = {0, 0, 0};
};

// Offsets Grbl keeps in EEPROM: G54-G59 and the G28 / G30 positions (machine coordinates).
struct Coordinate_data {
    double Systems[6][3] = {};
    double G28[3] = {0, 0, 0}, G30[3] = {0, 0, 0};
};

enum class Step_kind {
    Sync,        // wait until every planned block has run
    Move,        // one planner block
    Dwell,       // G4: Ms of machine time
    Spindle,     // M3 M4 M5 and S take effect
    Coolant,     // M7 M8 M9 take effect
    Pause,       // M0: a feed hold, the reply waits for "~"
    Program_end, // M2 M30
    Home,        // a homing cycle ("$H"), Ms long
};

struct Step {
    Step_kind Kind;
    Move Motion{};
    double Ms = 0;
};

struct Interpretation {
    int Status = 0; // Grbl's error number; 0 when the block is good
    std::vector<Step> Steps;
};

// Checks and interprets one stored line (upper case, no blanks); `jog` for the text after
// "$J=". On success the modal state and coordinate data are updated. Called by Grbl_machine.
Interpretation Interpret(std::string_view line, bool jog, Gcode_state &state,
                         Coordinate_data &coordinates, const Grbl_settings &settings);

// Work coordinate offset: the selected G54-G59 system plus G92.
void Work_offset(const Gcode_state &state, const Coordinate_data &coordinates, double out[3]);

// The "[GC:...]" line of "$G", with CR LF.
std::string Modes_text(const Gcode_state &state);

} // namespace tamvik::fake_grbl
