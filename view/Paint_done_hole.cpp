/*
 * Keeps the roll view in step with a punch job: the strip state and scroll are reset once, then
 * each call for a hole fills it over what the strip already holds and moves the view along. The
 * strip starts carry over from hole to hole, so the reset must come first.
 */
#include "view/Paint_done_hole.h"

#include "common/Numbers.h"
#include "view/Dessine_carton.h"
#include "view/Roll_colours.h"

namespace tamvik {

void Job_start_view(Roll_view_context &ctx) {
    Roll_view &view = ctx.View;
    view.Panneau_actif.fill(false);
    view.Panneau_actif[1] = true;
    view.Debut_panneau.fill(0.0);
    view.Dernier_defilement = 0;
    Set_scroll(ctx, 0);
}

void Paint_done_hole(Roll_view_context &ctx, const Final_hole &hole) {
    const Roll_sources &in = ctx.Sources;
    Roll_view &view = ctx.View;
    const Reglages_values valeurs = Read_values(in.Record);
    const double Y2 = Hole_end_mm(hole, in, valeurs);
    Choose_strip(view, Y2, hole.Band_start);
    const int k = First_active(view);
    if (k <= 4) {
        double &next = view.Debut_panneau[static_cast<size_t>(k + 1)];
        // The next strip's start only rises: a hole ending before an earlier one must not pull it
        // back.
        if (Y2 > next)
            next = Y2;
    }
    Surface &strip = *ctx.Drawing.Surfaces()[static_cast<size_t>(k - 1)];
    const Hole_rectangle r =
        Hole_rectangle_of(view, strip, view.Debut_panneau[static_cast<size_t>(k)], hole.Start, Y2,
                          hole.Piste, in, valeurs);
    strip.Filled_rectangle(r.x1, r.y1, r.x2, r.y2, Done_hole_colour);
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();

    const double place =
        view.Facteur_zoom * Mm_on_roll(hole.Start, in.Parameters.Vitesse_carton) / 4;
    // Scrolls forward only. At zoom 3 a hole starting at 400 mm gives place 300; from value 250,
    // 282 is less than 300, so the view goes to 268.
    if (view.Scroll_value + 32 < place)
        Set_scroll(ctx, Round_to_int32(place - 32));
}

} // namespace tamvik
