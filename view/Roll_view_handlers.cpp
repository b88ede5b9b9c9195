#include "view/Roll_view_handlers.h"

#include "common/Numbers.h"
#include "common/Waits.h"
#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

#include <algorithm>
#include <cstdlib>

namespace tamvik {

namespace {

constexpr int Pas_glissement_max = 40; // the glide shows at most the last 40 steps
constexpr int Attente_glissement_ms = 10;

void Place(Roll_view_context &ctx, double P) {
    Place_panneaux(ctx.Vue, P);
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();
}

int32_t Clamp_scroll(double value) { return std::clamp(Round_to_int32(value), 0, Scroll_max); }

// Sets a new zoom and scales the scroll value with it, so the same place of the roll stays
// at the left edge; a value the scaling takes past the bar's range is kept at its end.
void Zoom_to(Roll_view_context &ctx, double zoom) {
    Roll_view &view = ctx.Vue;
    view.Scroll_value = Clamp_scroll(view.Scroll_value * zoom / view.Facteur_zoom);
    view.Facteur_zoom = zoom;
}

void Redraw_and_place(Roll_view_context &ctx) {
    Redessine(ctx);
    Place(ctx, Unites_par_pas * double(ctx.Vue.Scroll_value));
}

// The view glides to scroll value V from the last value a glide reached, a step every
// 10 ms; a newer value or glide ends it, and the newer glide goes on from there.
Task<void> Glisse(Roll_view_context &ctx, int32_t V, uint32_t numero) {
    Roll_view &view = ctx.Vue;
    int32_t d = std::abs(V - view.Dernier_defilement);
    const int32_t direction = V >= view.Dernier_defilement ? 1 : -1;
    d = std::min(d, Pas_glissement_max);
    for (int32_t k = 0; k <= d; ++k) {
        Place(ctx, Unites_par_pas * double(V - (d - k) * direction));
        co_await ctx.Loop.Sleep(Attente_glissement_ms);
        if (view.Scroll_value != V || view.Glissements != numero)
            co_return;
    }
    view.Dernier_defilement = static_cast<int16_t>(V);
}

} // namespace

void Redessine(Roll_view_context &ctx) {
    Dessine_carton(ctx.Vue, ctx.Dessin.Surfaces(), ctx.Sources);
    if (ctx.Hooks.Panneaux_deplaces)
        ctx.Hooks.Panneaux_deplaces();
}

void Scroll_changed(Roll_view_context &ctx) {
    Roll_view &view = ctx.Vue;
    if (!ctx.Job_actif) {
        Place(ctx, Unites_par_pas * double(view.Scroll_value));
        return;
    }
    ctx.Loop.Spawn(Glisse(ctx, view.Scroll_value, ++view.Glissements));
}

void Set_scroll(Roll_view_context &ctx, int32_t value) {
    value = std::clamp(value, 0, Scroll_max);
    if (value == ctx.Vue.Scroll_value)
        return;
    ctx.Vue.Scroll_value = value;
    Scroll_changed(ctx);
}

void Set_zoom(Roll_view_context &ctx, double zoom) {
    Zoom_to(ctx, zoom);
    Redraw_and_place(ctx);
}

void zoom_plus_Click(Roll_view_context &ctx) {
    if (ctx.Lecture_en_cours)
        return;
    if (ctx.Zoom_max - 1 > ctx.Vue.Facteur_zoom)
        Zoom_to(ctx, ctx.Vue.Facteur_zoom + 1);
    Redraw_and_place(ctx);
}

void zoom_moins_Click(Roll_view_context &ctx) {
    if (ctx.Lecture_en_cours)
        return;
    if (ctx.Vue.Facteur_zoom > 1)
        Zoom_to(ctx, ctx.Vue.Facteur_zoom - 1);
    Redraw_and_place(ctx);
}

void zoom_defaut_Click(Roll_view_context &ctx) {
    ctx.Vue.Facteur_zoom = 3;
    Redraw_and_place(ctx);
}

void View_key(Roll_view_context &ctx, int KeyCode) {
    const int32_t value = ctx.Vue.Scroll_value;
    switch (KeyCode) {
    case Touche_droite: Set_scroll(ctx, value + Pas_fleche); break;
    case Touche_gauche:
        if (value >= Pas_fleche)
            Set_scroll(ctx, value - Pas_fleche);
        break;
    case Touche_G: zoom_moins_Click(ctx); break;
    case Touche_H: zoom_plus_Click(ctx); break;
    case Touche_J: zoom_defaut_Click(ctx); break;
    default: break;
    }
}

void Picture_MouseDown(Roll_view_context &ctx, int k, Bouton_souris button, bool modifier, double x) {
    if (ctx.Sources.Punch_en_cours || k < 1 || k > 5)
        return;
    if (button == Bouton_souris::Droit) {
        if (ctx.Hooks.Menu_zoom)
            ctx.Hooks.Menu_zoom();
        return;
    }
    if (button != Bouton_souris::Gauche)
        return;
    const double speed = ctx.Sources.Parametres.Vitesse_carton;
    if (!(speed > 0))
        return; // no generation has given a roll speed yet: the click has no time to mark
    double before = 0.0;
    for (int j = 1; j < k; ++j)
        before += ctx.Vue.Largeur_panneau[static_cast<std::size_t>(j)];
    const double Y = (x + before) / ctx.Vue.Facteur_zoom;
    const double t = Ms_sur_carton(Y, speed);
    (modifier ? ctx.Piece.Marque_fin : ctx.Piece.Marque_debut) = t;
    if (ctx.Piece.Longueur_nom != 0) {
        Redessine(ctx);
        ctx.Messages.Append_line("Gcode writing between marks");
        if (ctx.Hooks.Genere_entre_marques)
            ctx.Hooks.Genere_entre_marques();
    }
}

} // namespace tamvik
