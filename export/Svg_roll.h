// The whole roll as an SVG in millimetres for laser software the user already has: the
// outline, the holes as the machine cuts them, the fold lines on a layer of their own.
#pragma once

#include "export/Roll_geometry.h"

#include <string>

namespace tamvik {

// The SVG text: x across the roll (the G-code's X), y along it (the G-code's Y), one
// <rect> per hole with the writer's coordinates; three layers (outline, holes, folds).
// Called by the export.
std::string Svg_roll(const Roll_geometry &roll);

} // namespace tamvik
