// Framing before a job: the head goes round the rectangle the roll's moves cover, with the
// tool off (or a laser at a low power the user sets), then back to where it started, so the
// user sees where the roll will lie on the cardboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamvik {

// The lines that frame the roll of the G-code `lignes`: its header (homing and origin, the
// tool left off), the rectangle of its moves, the return to the origin. With `puissance` the
// laser traces it at that S value at `avance` mm/min (laser mode keeps it off on the G0
// moves); without, every move is a rapid with the tool off. Empty when the file has no move.
std::vector<std::string> Framing_lines(const std::vector<std::string> &lignes,
                                       std::optional<int> puissance, double avance);

// Writes the framing of the G-code file `gcode` as the file `cadrage`, whole or not at all;
// empty on success, else why.
std::string Write_framing(const std::string &gcode, const std::string &cadrage,
                          std::optional<int> puissance, double avance);

} // namespace tamvik
