// Draws the roll as it will be cut: every hole of the cutting order at its place on one of
// five strips, the tool travel between holes and the mark lines.
#pragma once

#include "view/Roll_view.h"

#include <array>

namespace tamvik {

// Clears and redraws the five strips (index 0 = strip 1) and rebuilds the strip state.
// Called after every generation, by the zoom commands, the marks and the playback.
void Dessine_carton(Roll_view &view, const std::array<Surface *, 5> &strips,
                    const Roll_sources &in);

// Where a point Y mm along the roll and X mm across it is drawn on a strip `height` units
// high whose roll position begins at `origin` mm: x from the strip's left edge, y downwards
// (X = 0 on the bottom edge). The one mapping of the holes, the travel, the marks and the head.
double Strip_x(const Roll_view &view, double Y, double origin);
double Strip_y(int height, const Scale_record &scale, double X);

// The rectangle of a hole in a strip's drawing units, with the geometry of Dessine_trou.
struct Hole_rectangle {
    double x1, y1, x2, y2;
};
Hole_rectangle Hole_rectangle_of(const Roll_view &view, const Surface &strip, double origin,
                                 double s, double Y2, int16_t p, const Roll_sources &in,
                                 const Reglages_values &valeurs);

// Where a hole ends along the roll, mm (Y2): its end for the laser, one punch length past
// its start for the punch. Used by the redraw and the job's painting.
double Hole_end_mm(const Final_hole &hole, const Roll_sources &in, const Reglages_values &valeurs);

// The strip rule: a new strip is begun only at a band-start hole ending at Y2.
void Choose_strip(Roll_view &view, double Y2, bool band_start);
// The first active strip (1..5).
int First_active(const Roll_view &view);

// Draws one hole (start s ms, end position Y2 mm, track p) on a strip whose roll position
// begins at `origin` mm. Called by Dessine_carton for every hole.
void Dessine_trou(const Roll_view &view, Surface &strip, double origin, double s, double Y2,
                  int16_t p, bool outside, const Roll_sources &in, const Reglages_values &valeurs);

// Draws the mark lines that lie at or after the start s of the hole being drawn, on a strip
// beginning at `origin` mm; for a resume piece, a dotted line at the start of its resume
// hole instead. Called by Dessine_carton.
void Dessine_marques(const Roll_view &view, Surface &strip, double origin, double s,
                     const Roll_sources &in);

} // namespace tamvik
