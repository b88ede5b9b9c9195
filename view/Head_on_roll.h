// Where the machine's head stands on the drawn roll: a position in the G-code's work
// coordinates (X across the roll, Y along it, mm) turned into a strip and a point on it.
#pragma once

#include "scales/Scales.h"
#include "view/Roll_view.h"

#include <optional>

namespace tamvik {

// A point on strip k (1..5), in that strip's drawing units as the holes are drawn.
struct Head_place {
    int Strip;
    double x, y;
};

// The strip that shows the roll Y mm from its start, and the point of it X mm across the
// roll; nullopt off the roll last drawn (before its start, past its end, beyond its edges,
// no roll at all). The strips are taken as the window places them, which a job's painting
// leaves as they are. Called by the roll view widget for the head's mark.
std::optional<Head_place> Head_on_roll(const Roll_view &view, const Scale_record &scale, double X,
                                       double Y);

} // namespace tamvik
