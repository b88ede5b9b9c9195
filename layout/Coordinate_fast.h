// Appends G-code coordinates to a text without a heap allocation per number: the writer
// formats a few hundred thousand of them for a long piece.
#pragma once

#include <string>

namespace tamvik {

// Appends exactly Coordinate_text(value). Called by the G-code writer.
void Append_coordinate(std::string &out, double value);

} // namespace tamvik
