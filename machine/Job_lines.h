// The G-code lines as the punch job reads them: the values after X and Y, which lines
// start a hole, switch the tool off, set the origin or strike, and the file's line buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// The number after the first "Y" of the line, up to the next blank; 0 when there is
// none. A comment (";..." or "(...)") is not read: a file title holds no coordinate.
double Valeur_Y(std::string_view ligne);
// The number after the axis letter `lettre` outside the comments; nothing when the line has
// no such word.
std::optional<double> Axis_value(std::string_view ligne, char lettre);

// "G0" then anything but "M5" at characters 4-5: the rapid move to a hole.
bool Is_hole_start(std::string_view ligne);
// "M5" at characters 4-5 ("G0 M5 S0"): the tool goes off.
bool Is_tool_off(std::string_view ligne);
// The line setting the machine origin.
bool Is_origin(std::string_view ligne);
// A punch stroke, "G1 Z1" or "G1 Z-1".
bool Is_strike(std::string_view ligne);
// A homing cycle, "$H" or "$HX" and the like.
bool Is_origin_set(std::string_view ligne);

// Reads a G-code file into `lignes` (CR LF, LF or a lone CR end a line), each line made safe
// to stream: no byte that Grbl acts on in the middle of a line; `hash` takes the hash of the
// bytes read. False when it cannot be read.
bool Read_gcode_file(const std::string &path, std::vector<std::string> &lignes,
                     uint64_t *hash = nullptr);

} // namespace tamvik
