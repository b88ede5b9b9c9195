#include "view/Head_on_roll.h"

#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

namespace tamvik {

std::optional<Head_place> Head_on_roll(const Roll_view &view, const Scale_record &scale, double X,
                                       double Y) {
    const double width = Roll_width(scale);
    // Written so that a position that is not a number lies off the roll too.
    if (!(view.Roll_end > 0 && width > 0 && Y >= 0 && Y <= view.Roll_end && X >= 0 && X <= width))
        return std::nullopt;
    // The later strip lies on top; the strips left unused start at the roll's end.
    const double along = Strip_x(view, Y, 0.0);
    int k = 5;
    while (k > 1 && (Strip_offset(view, k) > along || Strip_offset(view, k) >= Band_length(view)))
        --k;
    const double origin = Strip_offset(view, k) / view.Facteur_zoom;
    return Head_place{k, Strip_x(view, Y, origin), Strip_y(Picture_height, scale, X)};
}

} // namespace tamvik
