/*
 * Gathers the settings and the scale record into one description of a book's scale, and measures
 * how close its tracks lie. Axes, Hole_widths and Notes grow together, so one index means the same
 * track in all three.
 */
#include "scan/Book_scale.h"

#include "layout/Layout_parameters.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

Book_scale Book_scale_of(const std::string &name, const Reglages_values &v,
                         const Scale_record &scale) {
    Layout_parameters p;
    Read_parameters(v, false, p);
    Book_scale b;
    b.Nom = name;
    b.Vitcarton = v.Vitcarton;
    b.Bridge = v.Lgponts;
    b.Bridge_step = v.Laser ? v.Dist_ponts : v.L_poincon;
    b.Punch = !v.Laser;
    const int pistes = Track_count(scale, v);
    // Spans give the two arrays, of different lengths, one type to choose between.
    const auto &notes = scale.Standard_KW ? std::span<const int16_t>(scale.Notes_KW)
                                          : std::span<const int16_t>(scale.Notes_standard);
    for (int t = 0; t < pistes; ++t) {
        // The laser's cut starts at Position_piste; the punch strikes on the axis.
        const double largeur = v.Laser ? Hole_width(t, v, scale) : v.Ldecoupe;
        const double x = Position_piste(t, p, v, scale);
        // A cut starting at 10 mm and 4 mm wide has its axis at 12.
        b.Axes.push_back(v.Laser ? x + largeur / 2 : x);
        b.Hole_widths.push_back(largeur);
        b.Notes.push_back(notes[static_cast<size_t>(t)]);
    }
    b.Width = Roll_width(scale);
    // Axes from 5 to 125 mm give a width of 130.
    if (!(b.Width > 0) && !b.Axes.empty())
        b.Width =
            b.Axes.back() + b.Axes.front(); // as much room after the last track as before the first
    return b;
}

double Minimal_gap(const Book_scale &scale) {
    // Sorts a copy, as the scale's own order pairs axes with notes. Fewer than two axes give 0.
    std::vector<double> axes = scale.Axes;
    std::sort(axes.begin(), axes.end());
    double gap = 0;
    for (size_t i = 1; i < axes.size(); ++i)
        if (gap == 0 || axes[i] - axes[i - 1] < gap)
            gap = axes[i] - axes[i - 1];
    return gap;
}

} // namespace tamvik
