// The words of one G-code block as Grbl 1.1 reads them: commands by modal group and value
// words by letter, with the errors Grbl gives while reading them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamvik::fake_grbl {

enum Modal_group {
    Group_motion,      // G0 G1 G2 G3 G80
    Group_non_modal,   // G4 G10 G28 G28.1 G30 G30.1 G53 G92 G92.1
    Group_plane,       // G17 G18 G19
    Group_distance,    // G90 G91
    Group_arc_ijk,     // G91.1
    Group_feed_mode,   // G93 G94
    Group_units,       // G20 G21
    Group_cutter,      // G40
    Group_tool_length, // G49
    Group_coordinates, // G54 ... G59
    Group_control,     // G61
    Group_program,     // M0 M1 M2 M30
    Group_spindle,     // M3 M4 M5
    Group_coolant,     // M7 M8 M9
    Group_count
};

struct Gcode_words {
    // The command of each group, as ten times its number (G38.2 would be 382); -1 when absent.
    int Command[Group_count];
    uint32_t Present = 0; // one bit per value-word letter, bit 0 for 'A'
    double Value[26] = {};

    Gcode_words() {
        for (int &command : Command)
            command = -1;
    }
    bool Has(char letter) const { return (Present >> (letter - 'A')) & 1u; }
    double operator[](char letter) const { return Value[letter - 'A']; }
};

// Reads a line already cut down the way Grbl stores it (upper case, no blanks or comments);
// returns 0 or Grbl's error number for the first bad word.
int Read_words(std::string_view line, Gcode_words &words);

// Grbl's number reader: optional sign, digits with at most one point, no exponent.
// Returns false when no digit is found; advances pos past what it read.
bool Read_number(std::string_view text, size_t &pos, double &value);

} // namespace tamvik::fake_grbl
