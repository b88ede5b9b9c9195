#include "export/Roll_geometry.h"

#include "layout/Adjust_notes.h"
#include "layout/Place_trous.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr double Folds_max = 100000;

double Largeur_roll(const Scale_record &scale, const std::vector<double> &axes) {
    if (const double largeur = Roll_width(scale); largeur > 0)
        return largeur;
    // No width known: as much room beyond the last track as before the first.
    return axes.empty() ? 0.0 : axes.back() + axes.front();
}

} // namespace

Roll_geometry Roll_geometry_of(const Export_sources &in) {
    const Reglages_values v = Read_values(in.Record);
    Layout_parameters p = in.State.Parameters;
    const double vitesse = p.Vitesse_carton;
    Roll_geometry g;
    g.Title = in.Piece.File_title;
    if (!(vitesse > 0))
        return g; // no generation laid the roll out: no length, nothing to export
    // The hole's width across the roll: the laser's cut, or the punch's centred on its axis.
    auto largeur = [&](int piste) { return v.Laser ? Hole_width(piste, v, in.Scale) : v.Ldecoupe; };
    auto axe = [&](int piste) {
        const double x = Position_piste(piste, p, v, in.Scale);
        return v.Laser ? x + largeur(piste) / 2 : x;
    };
    const int pistes = static_cast<int>(std::clamp<double>(v.nb_notes, 0, Tracks_max));
    for (int t = 0; t < pistes; ++t)
        g.Axes.push_back(axe(t));

    double fin = 0;
    auto add = [&fin](std::vector<Rectangle_mm> &list, const Rectangle_mm &r) {
        list.push_back(r);
        fin = std::max(fin, r.Y2);
    };
    // One hole per note, from its start to its end, laid out as the generation does.
    Played_keys play;
    Note_adjustment adjusted;
    const std::vector<Note_record> notes = Adjust_notes(
        Notes_list(in.Liste_tran, All_lines, play, v), play, v, in.Scale, p, false, adjusted);
    int off_scale = 0;
    for (const Hole_record &h : Place_trous(notes, false, p, v, in.Scale, off_scale, nullptr))
        add(g.Whole_holes, {axe(h.Piste) - largeur(h.Piste) / 2, Mm_on_roll(h.Start, vitesse),
                            axe(h.Piste) + largeur(h.Piste) / 2, Mm_on_roll(h.End, vitesse)});
    // The cutting order as the G-code writer writes it: laser rectangles, punch strikes.
    p = in.State.Parameters;
    for (const Final_hole &h : in.State.List_GC_Finale) {
        const double x = Position_piste(h.Piste, p, v, in.Scale);
        const double y = Mm_on_roll(h.Start, vitesse);
        if (v.Laser)
            add(g.Cut_holes,
                {x, y, x + Hole_width(h.Piste, v, in.Scale), Mm_on_roll(h.End, vitesse)});
        else
            add(g.Cut_holes, {x - v.Ldecoupe / 2, y, x + v.Ldecoupe / 2, y + v.L_poincon});
    }

    g.Width = Largeur_roll(in.Scale, g.Axes);
    if (fin > 0) {
        g.Length = fin + Roll_end_margin;
        // A book is made of whole pages; a fold length too small to fold by is no book.
        const double pli = v.longueur_pli;
        if (pli > 0 && g.Length / pli <= Folds_max) {
            const auto number = static_cast<int>(std::ceil(g.Length / pli - 1e-9));
            g.Length = number * pli;
            for (int k = 1; k < number; ++k)
                g.Plis.push_back(k * pli);
        }
    }
    return g;
}

} // namespace tamvik
