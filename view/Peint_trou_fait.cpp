/*
 * Paints a job's progress on the recorded strips: a reset puts strip state and scroll at the
 * roll's start, then each hole handed in picks its strip, is filled there and may pull the scroll
 * forward.
 */
#include "view/Peint_trou_fait.h"

#include "common/Numbers.h"
#include "view/Dessine_carton.h"
#include "view/Roll_colours.h"

namespace tamvik {

void Debut_job_vue(Roll_view_context &ctx) {
    Roll_view &view = ctx.View;
    view.Panneau_actif.fill(false);
    view.Panneau_actif[1] = true;
    view.Debut_panneau.fill(0.0);
    view.Dernier_defilement = 0;
    // Comes after Dernier_defilement is 0, so a glide to 0 has no distance to cover and places the
    // strips in one step.
    Set_scroll(ctx, 0);
}

void Peint_trou_fait(Roll_view_context &ctx, const Final_hole &hole) {
    const Roll_sources &in = ctx.Sources;
    Roll_view &view = ctx.View;
    const Reglages_valeurs valeurs = Lit_valeurs(in.Record);
    const double Y2 = Fin_trou_mm(hole, in, valeurs);
    Choose_strip(view, Y2, hole.Debut_bande);
    const int k = First_active(view);
    if (k <= 4) {
        double &next = view.Debut_panneau[static_cast<size_t>(k + 1)];
        if (Y2 > next)
            next = Y2;
    }
    Surface &strip = *ctx.Dessin.Surfaces()[static_cast<size_t>(k - 1)];
    const Rectangle_trou r =
        Rectangle_de_trou(view, strip, view.Debut_panneau[static_cast<size_t>(k)], hole.Debut, Y2,
                          hole.Piste, in, valeurs);
    strip.Filled_rectangle(r.x1, r.y1, r.x2, r.y2, Couleur_trou_fait);
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();

    // In scroll bar units, four drawing units each. The hole's start may drift 32 of these, 128
    // drawing units, from the left edge before the view follows and puts it back at that distance.
    const double place =
        view.Facteur_zoom * Mm_sur_carton(hole.Debut, in.Parametres.Vitesse_carton) / 4;
    if (view.Scroll_value + 32 < place)
        Set_scroll(ctx, Round_to_int32(place - 32));
}

} // namespace tamvik
