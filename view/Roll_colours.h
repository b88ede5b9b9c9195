// The colours of the roll view: cardboard, holes by state, outlines, tool travel, marks,
// the machine's head, the colour of the window beyond the roll's end, and the places a
// scan of the book found worth a look.
#pragma once

#include "platform/Surface.h"

namespace tamvik {

inline constexpr Colour Background_colour{216, 181, 141}; // strip background (cardboard)
inline constexpr Colour Hole_colour{184, 208, 231};       // hole inside the marked stretch
inline constexpr Colour White_hole_colour{255, 255,
                                          255}; // outside the stretch, or an earlier resume file
inline constexpr Colour Done_hole_colour{163, 73, 164};   // done by the running punch job
inline constexpr Colour Contour_colour{133, 91, 46};      // outline of every hole
inline constexpr Colour Travel_colour{0, 128, 255};       // tool travel
inline constexpr Colour Mark_colour{255, 0, 0};           // start (dotted) and end (solid) mark
inline constexpr Colour Head_colour{0, 160, 0};           // where the machine's head stands
inline constexpr Colour Off_band_colour{128, 128, 128};   // the window beyond the roll's end
inline constexpr Colour Damaged_hole_colour{220, 0, 120}; // a hole the scan found damaged
inline constexpr Colour Off_track_colour{255, 120, 0};    // a patch the scan found on no track

} // namespace tamvik
