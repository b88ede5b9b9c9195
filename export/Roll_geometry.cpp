#include "export/Roll_geometry.h"

#include "layout/Adjust_notes.h"
#include "layout/Place_trous.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr double Folds_max = 100000;

double Roll_width_or_axes(const Scale_record &scale, const std::vector<double> &axes) {
    if (const double width = Roll_width(scale); width > 0)
        return width;
    // No width known: as much room beyond the last track as before the first.
    return axes.empty() ? 0.0 : axes.back() + axes.front();
}

} // namespace

Roll_geometry Roll_geometry_of(const Export_sources &in) {
    const Reglages_values v = Read_values(in.Record);
    Layout_parameters p = in.State.Parameters;
    const double speed = p.Vitesse_carton;
    Roll_geometry g;
    g.Title = in.Piece.File_title;
    if (!(speed > 0))
        return g; // no generation laid the roll out: no length, nothing to export
    // The hole's width across the roll: the laser's cut, or the punch's centred on its axis.
    auto hole_width = [&](int track) {
        return v.Laser ? Hole_width(track, v, in.Scale) : v.Ldecoupe;
    };
    auto axis = [&](int track) {
        const double x = Position_piste(track, p, v, in.Scale);
        return v.Laser ? x + hole_width(track) / 2 : x;
    };
    const int tracks = static_cast<int>(std::clamp<double>(v.nb_notes, 0, Tracks_max));
    for (int t = 0; t < tracks; ++t)
        g.Axes.push_back(axis(t));

    double furthest = 0;
    auto add = [&furthest](std::vector<Rectangle_mm> &list, const Rectangle_mm &r) {
        list.push_back(r);
        furthest = std::max(furthest, r.Y2);
    };
    // One hole per note, from its start to its end, laid out as the generation does.
    Played_keys play;
    Note_adjustment adjusted;
    const std::vector<Note_record> notes = Adjust_notes(
        Notes_list(in.Liste_tran, All_lines, play, v), play, v, in.Scale, p, false, adjusted);
    int off_scale = 0;
    for (const Hole_record &h : Place_trous(notes, false, p, v, in.Scale, off_scale, nullptr))
        add(g.Whole_holes, {axis(h.Piste) - hole_width(h.Piste) / 2, Mm_on_roll(h.Start, speed),
                            axis(h.Piste) + hole_width(h.Piste) / 2, Mm_on_roll(h.End, speed)});
    // The cutting order as the G-code writer writes it: laser rectangles, punch strikes.
    p = in.State.Parameters;
    for (const Final_hole &h : in.State.List_GC_Finale) {
        const double x = Position_piste(h.Piste, p, v, in.Scale);
        const double y = Mm_on_roll(h.Start, speed);
        if (v.Laser)
            add(g.Cut_holes,
                {x, y, x + Hole_width(h.Piste, v, in.Scale), Mm_on_roll(h.End, speed)});
        else
            add(g.Cut_holes, {x - v.Ldecoupe / 2, y, x + v.Ldecoupe / 2, y + v.L_poincon});
    }

    g.Width = Roll_width_or_axes(in.Scale, g.Axes);
    if (furthest > 0) {
        g.Length = furthest + Roll_end_margin;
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
