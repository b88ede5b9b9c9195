// Places the five strips for a scroll position as one continuous band that ends where the
// roll ends, and paints what a window (or the whole band) shows of them, later strips over
// earlier ones.
#pragma once

#include "view/Roll_view.h"

namespace tamvik {

// Where strip k (1..5) begins in the band, drawing units from the roll's start: the drawn
// lengths of the strips before it. Read by the placement, the redraw and the clicks.
double Strip_offset(const Roll_view &view, int k);

// Left edge of each strip for scroll position P (drawing units): strip k starts where the
// drawn part of strip k-1 ends. Called by the scroll and zoom handlers.
void Place_strips(Roll_view &view, double P);

// Paints the window range [x0, x1) (window coordinates) onto `target`: the part of each
// strip that lies there, and Off_band_colour beyond the roll's end. Called by the widget.
void Draw_window(const Roll_drawing &drawing, const Roll_view &view, Surface &target, double x0,
                 double x1);

// The strip (1..5) seen at window position x, with x in that strip's units; 0 when no
// strip lies there (beyond the roll's end). Called by the widget to turn a click into a
// strip press.
int Strip_under(const Roll_view &view, double x, double &x_in_strip);

// Length in drawing units of the band from its start to the roll's end (the last redraw's).
double Band_length(const Roll_view &view);

// The scroll bar's largest value: the one that shows the roll's end at the window's right
// edge (0 for a roll shorter than the window). Set_scroll keeps the value within it.
int32_t Scroll_max(const Roll_view &view);

// Paints the whole band, the strips joined as the scroll bar places them, from x = 0 onto a
// target at least Band_length long. Used by the command-line render.
void Draw_band(const Roll_drawing &drawing, const Roll_view &view, Surface &target);

} // namespace tamvik
