/*
 * Lays the five strips end to end from their drawn lengths and paints or searches them as one
 * band. Placement stores the left edges that painting and hit testing read, so it must be run
 * again after a scroll or a redraw.
 */
#include "view/Roll_window.h"

#include "view/Roll_colours.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tamvik {

double Strip_offset(const Roll_view &view, int k) {
    double before = 0.0;
    for (int j = 1; j < k; ++j)
        before += view.Largeur_panneau[static_cast<std::size_t>(j)];
    return before;
}

void Place_strips(Roll_view &view, double P) {
    for (int k = 1; k <= 5; ++k)
        view.Strip_left[static_cast<std::size_t>(k)] = Strip_offset(view, k) - P;
}

void Draw_window(const Roll_drawing &drawing, const Roll_view &view, Surface &target, double x0,
                 double x1) {
    if (x0 >= x1)
        return;
    const double height = target.Height();
    target.Filled_rectangle(x0, 0, x1, height, Off_band_colour);
    // Strip 1's left edge is the band's start, so this end moves with the scroll.
    const double end = view.Strip_left[1] + Band_length(view);
    for (std::size_t k = 1; k <= 5; ++k) {
        const double left = view.Strip_left[k];
        const double a = std::max(x0, left), b = std::min(x1, end);
        if (a >= b)
            continue;
        const Display_list &strip = drawing.Panneaux[k - 1];
        target.Filled_rectangle(a, 0, b, height, strip.Background());
        // Each strip is painted up to the band's end, not its own, and the next one covers the
        // surplus. The range goes in as strip units and the shift brings it back.
        strip.Replay(target, a - left, b - left, left);
    }
}

int Strip_under(const Roll_view &view, double x, double &x_in_strip) {
    if (x >= view.Strip_left[1] + Band_length(view))
        return 0;
    for (int k = 5; k >= 1; --k) { // the later strip lies on top
        const double left = view.Strip_left[static_cast<std::size_t>(k)];
        if (x >= left) {
            x_in_strip = x - left;
            return k;
        }
    }
    // Left of strip 1; x_in_strip is untouched whenever 0 is returned.
    return 0;
}

double Band_length(const Roll_view &view) {
    return view.Facteur_zoom * view.Roll_end;
}

int32_t Scroll_max(const Roll_view &view) {
    // Rounded up so the last step shows the whole end: 2002 units beyond the window give 501.
    const double beyond = std::ceil((Band_length(view) - view.Window_width) / Units_per_step);
    return beyond > 0 ? static_cast<int32_t>(std::min(beyond, double(INT32_MAX))) : 0;
}

void Draw_band(const Roll_drawing &drawing, const Roll_view &view, Surface &target) {
    // Placed on a copy, so the caller's scroll position stays.
    Roll_view placed = view;
    Place_strips(placed, 0.0);
    Draw_window(drawing, placed, target, 0.0, Band_length(view));
}

} // namespace tamvik
