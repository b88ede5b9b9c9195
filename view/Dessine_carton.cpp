/*
 * Lays the cutting order out on five strips and paints it hole by hole. For each hole the strip
 * rule updates which strip is active, then the hole, the travel from the previous one and the mark
 * lines are drawn relative to that strip's start. The layout is kept in the Roll_view, and each
 * strip begins where the holes of the one before it ended, so the holes must be taken in order and
 * the strip chosen before its origin is read. The same mapping functions serve all the drawing,
 * which keeps holes, travel and marks aligned.
 */
#include "view/Dessine_carton.h"

#include "common/Numbers.h"
#include "view/Roll_colours.h"
#include "view/Roll_window.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

// The zoom is in drawing units per mm: at zoom 0.5, a point at 300 mm on a strip beginning at 100
// mm is drawn at x = 100.
double Strip_x(const Roll_view &view, double Y, double origin) {
    return (Y - origin) * view.Facteur_zoom;
}

double Strip_y(int height, const Scale_record &scale, double X) {
    return height - scale.Echelle_largeur * X;
}

// The strip rule: a new strip is begun only at a band-start hole.
void Choose_strip(Roll_view &view, double Y2, bool band_start) {
    // With L = 1000, a hole ending at 1200 that begins no band stays on strip 1, and the next band
    // start moves to strip 2. The test on the following strip's flag stops a later hole with a
    // smaller end from switching back.
    const double L = view.Longueur_panneau;
    auto &on = view.Panneau_actif;
    if (Y2 <= L && !on[2]) {
        on[1] = true;
    } else if (Y2 <= 2 * L && !on[3]) {
        if (band_start)
            on[1] = false, on[2] = true;
    } else if (Y2 <= 3 * L && !on[4]) {
        if (band_start)
            on[2] = false, on[3] = true;
    } else if (Y2 <= 4 * L && !on[5]) {
        if (band_start)
            on[3] = false, on[4] = true;
    } else if (band_start) {
        on[4] = false, on[5] = true;
    }
}

// Strips are numbered from 1 here, so entry 0 of Panneau_actif is not looked at.
int First_active(const Roll_view &view) {
    for (int k = 1; k <= 5; ++k)
        if (view.Panneau_actif[static_cast<std::size_t>(k)])
            return k;
    return 1; // the rule always leaves one strip on; strip 1 is the safe default
}

Hole_rectangle Hole_rectangle_of(const Roll_view &view, const Surface &strip, double origin,
                                 double s, double Y2, int16_t p, const Roll_sources &in,
                                 const Reglages_values &valeurs) {
    const double position = Position_piste(p, in.Parameters, valeurs, in.Scale);
    double XL = position, XR = 0.0;
    // For the punch the track position is the middle of Largeur_coupe: position 50 with a width of
    // 4 begins at 48, and the rectangle is Ldecoupe wide from there. For the laser the position is
    // already the edge.
    if (!valeurs.Laser) {
        XL = position - in.Parameters.Largeur_coupe / 2;
        XR = XL + valeurs.Ldecoupe;
    } else if (in.Scale.Standard_KW && p >= 0 && p <= 3) {
        XR = XL + valeurs.BassesKW;
    } else {
        XR = XL + in.Parameters.Largeur_coupe;
    }
    // Y grows upwards across the roll but downwards in the drawing, so with XL below XR y1 is the
    // larger of the two. Whoever uses the rectangle must not expect sorted corners.
    const double Y1 = Mm_on_roll(s, in.Parameters.Vitesse_carton);
    return {Strip_x(view, Y1, origin), Strip_y(strip.Height(), in.Scale, XL),
            Strip_x(view, Y2, origin), Strip_y(strip.Height(), in.Scale, XR)};
}

double Hole_end_mm(const Final_hole &hole, const Roll_sources &in, const Reglages_values &valeurs) {
    const double speed = in.Parameters.Vitesse_carton;
    return valeurs.Laser ? Mm_on_roll(hole.End, speed)
                         : Mm_on_roll(hole.Start, speed) + valeurs.L_poincon;
}

void Dessine_trou(const Roll_view &view, Surface &strip, double origin, double s, double Y2,
                  int16_t p, bool outside, const Roll_sources &in, const Reglages_values &valeurs) {
    // A resumed roll shows the holes done before its resume hole; an earlier resume file
    // knows no such hole, and its roll is shown white.
    const int32_t reprise = in.Piece.Resume_at.Hole;
    // White is only the starting choice; the test for finished holes below may still replace it.
    Colour fill = outside || (in.Piece.Reprise && reprise < 0) ? White_hole_colour : Hole_colour;
    // Only what a job cut: a resumed roll's stopped job cut the holes of its own stretch.
    const Resume_point &stopped = in.Piece.Resume_at;
    // Both marks are rounded down before comparing: with marks at 1500.7 and 2000.9, a hole
    // starting at 1500 belongs to the stretch and one starting at 2000 does not.
    const bool cut_stretch =
        !in.Piece.Reprise ||
        (std::floor(stopped.Marque_debut) <= s &&
         (stopped.Marque_fin == Marque_fin_unset || s < std::floor(stopped.Marque_fin)));
    // The running job counts its hole Index_fait as done, while the resume hole itself is still to
    // be cut, hence <= in one test and < in the other. Both rely on Trou_courant being the hole
    // drawn now.
    if (cut_stretch && ((in.Punch_en_cours && view.Trou_courant <= in.Index_fait) ||
                        (in.Piece.Reprise && view.Trou_courant < reprise)))
        fill = Done_hole_colour;
    const Hole_rectangle r = Hole_rectangle_of(view, strip, origin, s, Y2, p, in, valeurs);
    strip.Filled_rectangle(r.x1, r.y1, r.x2, r.y2, fill);
    strip.Outlined_rectangle(r.x1, r.y1, r.x2, r.y2, Contour_colour);
}

void Dessine_marques(const Roll_view &view, Surface &strip, double origin, double s,
                     const Roll_sources &in) {
    auto mark = [&](double ms) {
        const double x = Strip_x(view, Mm_on_roll(ms, in.Parameters.Vitesse_carton), origin);
        strip.Line(x, 0, x, strip.Height(), Mark_colour);
    };
    // A resumed piece never shows its ordinary marks; the return below skips them.
    if (in.Piece.Reprise) { // where the resumed job starts: its hole's start
        if (view.Trou_courant == in.Piece.Resume_at.Hole) {
            // The style belongs to the strip and lasts, so it must go back to solid or the next
            // travel lines would be dotted too.
            strip.Set_line_style(Line_style::Dotted);
            mark(s);
            strip.Set_line_style(Line_style::Solid);
        }
        return;
    }
    // This runs for each hole up to the mark, so the line is drawn again with every hole that
    // starts at or before it, on whichever strip that hole uses.
    if (in.Piece.Marque_debut >= s) {
        strip.Set_line_style(Line_style::Dotted);
        mark(in.Piece.Marque_debut);
        strip.Set_line_style(Line_style::Solid);
    }
    if (in.Piece.Has_end_mark() && in.Piece.Marque_fin >= s) // the unset one lies past any roll
        mark(in.Piece.Marque_fin);
}

void Dessine_carton(Roll_view &view, const std::array<Surface *, 5> &strips,
                    const Roll_sources &in) {
    for (Surface *strip : strips)
        strip->Clear(Background_colour);
    view.Debut_panneau.fill(0.0);
    view.Largeur_panneau.fill(0.0); // rebuilt below: a strip left unused has no drawn length
    view.Panneau_actif.fill(false);
    // Strip 1 is on from the outset, so the first hole has a strip even if it begins no band.
    view.Panneau_actif[1] = true;
    // Dividing by the zoom turns the picture length into mm of roll; a length of 12000 at zoom 2
    // would give 6000 - 200 = 5800. Holes run on past this length until a band starts.
    view.Longueur_panneau = Round_to_int16(Picture_length / view.Facteur_zoom - 200);
    view.Roll_end = 0.0;
    double Xp = 0.0, Ytp = 0.0;
    bool earlier = false;

    const Reglages_values valeurs = Read_values(in.Record);
    const bool laser = valeurs.Laser;
    const double speed = in.Parameters.Vitesse_carton;
    const double punch = valeurs.L_poincon;
    const auto &list = in.List_GC_Finale;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Final_hole &hole = list[i];
        // Must be set before the hole and the marks are drawn, as both compare it with the resume
        // hole.
        view.Trou_courant = static_cast<int32_t>(i);
        const double s = hole.Start;
        const double X = Position_piste(hole.Piste, in.Parameters, valeurs, in.Scale);
        const double Ys = Mm_on_roll(s, speed);
        const double Y2 = Hole_end_mm(hole, in, valeurs);
        // The travel joins the punch's middle positions, or the starts of the holes for the laser.
        const double Yt = laser ? Ys : Ys + punch / 2;
        Choose_strip(view, Y2, hole.Band_start);
        // Without an end mark the whole roll is inside, however long the piece lasts.
        const bool outside =
            (in.Piece.Has_end_mark() && s >= in.Piece.Marque_fin) || s < in.Piece.Marque_debut;

        const int k = First_active(view);
        Surface &strip = *strips[static_cast<std::size_t>(k - 1)];
        const double origin = view.Debut_panneau[static_cast<std::size_t>(k)];
        Dessine_trou(view, strip, origin, s, Y2, hole.Piste, outside, in, valeurs);
        view.Roll_end = std::max(view.Roll_end, Y2);
        auto travel = [&](Surface &on, double from) {
            on.Line(Strip_x(view, Ytp, from), Strip_y(on.Height(), in.Scale, Xp),
                    Strip_x(view, Yt, from), Strip_y(on.Height(), in.Scale, X), Travel_colour);
        };
        travel(strip, origin);
        // The travel is repeated on the strip before, so a move that crosses from one strip to the
        // next shows on both. `earlier` is false for the first hole and after a hole on strip 5.
        if (k >= 2 && earlier)
            travel(*strips[static_cast<std::size_t>(k - 2)],
                   view.Debut_panneau[static_cast<std::size_t>(k - 1)]);
        Ytp = Yt;
        if (k <= 4) {
            double &next = view.Debut_panneau[static_cast<std::size_t>(k + 1)];
            // The next strip begins at the furthest end seen on this one: holes ending at 900,
            // 1150 and 1100 leave its start at 1150.
            if (Y2 >= next)
                next = Y2;
            view.Largeur_panneau[static_cast<std::size_t>(k)] =
                view.Facteur_zoom * next - Strip_offset(view, k);
            earlier = true;
        } else {
            earlier = false;
        }
        Dessine_marques(view, strip, origin, s, in);
        // Kept until the end of the pass, since the travel above needs the previous hole's
        // position.
        Xp = X;
    }
}

} // namespace tamvik
