/*
 * Finds where each book mark falls in the window, through the same mapping as the head's mark, and
 * outlines it there, passing over marks that are off the roll or outside the range being redrawn.
 */
#include "view/Book_marks.h"

#include "settings/Reglages_values.h"
#include "view/Head_on_roll.h"
#include "view/Roll_colours.h"

namespace tamvik {

std::optional<Window_point> Book_mark_place(const Roll_view &view, const Roll_sources &in,
                                            const Book_mark &mark) {
    const double Y = Mm_on_roll(mark.Ms, in.Parameters.Vitesse_carton);
    const std::optional<Head_place> place = Head_on_roll(view, in.Scale, mark.X, Y);
    if (!place)
        return std::nullopt;
    // The head's place is relative to its strip; adding the strip's left edge makes x a window
    // coordinate, while y is the same in both.
    return Window_point{view.Strip_left[static_cast<size_t>(place->Strip)] + place->x, place->y};
}

void Dessine_marques_livre(const Roll_view &view, const Roll_sources &in,
                           std::span<const Book_mark> marks, Surface &target, double x0,
                           double x1) {
    const double d = Demi_cote_marque_livre;
    for (const Book_mark &mark : marks) {
        const std::optional<Window_point> at = Book_mark_place(view, in, mark);
        // The outer square reaches d + 1 = 9 units from the centre. A mark centred at x0 - 9 still
        // touches the range and is drawn; one at x1 + 9 is skipped, as x1 is outside.
        if (!at || at->x + d + 1 < x0 || at->x - d - 1 >= x1)
            continue;
        const Colour colour = mark.Damaged ? Damaged_hole_colour : Off_track_colour;
        // Two squares, one unit apart: a line that shows at any zoom of the window.
        for (const double side : {d, d + 1})
            target.Outlined_rectangle(at->x - side, at->y - side, at->x + side, at->y + side,
                                      colour);
    }
}

} // namespace tamvik
