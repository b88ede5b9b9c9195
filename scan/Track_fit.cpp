/*
 * Finds by least squares the straight line from a scale's track axes to measured positions, then
 * the stretch along the book and the tilt that this line cannot show. Fit_tracks starts from loose
 * patches and must pair each with a track through Nearest_track, while the fits on holes rely on
 * the track index each hole carries. Best_scale runs Fit_tracks on each candidate and compares the
 * shares of patches on a track.
 */
#include "scan/Track_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamvik {

// With no axes, or an x that is not a number, no distance beats infinity, so the result is -1 and
// the gap stays infinite. On a tie the lower track wins.
int Nearest_track(const Book_scale &scale, const Track_fit &fit, double x, double &gap) {
    int best = -1;
    gap = std::numeric_limits<double>::infinity();
    for (size_t t = 0; t < scale.Axes.size(); ++t) {
        const double d = std::abs(x - (fit.Offset + fit.Scale * scale.Axes[t]));
        if (d < gap) {
            gap = d;
            best = static_cast<int>(t);
        }
    }
    return best;
}

Track_fit Fit_tracks(const std::vector<Hole_blob> &blobs, double largeur, const Book_scale &scale) {
    Track_fit fit;
    fit.Patches = static_cast<int>(blobs.size());
    if (scale.Axes.empty() || !(largeur > 0))
        return fit;
    const double ratio = scale.Width / largeur;
    const double gap = Minimal_gap(scale);
    // Wide at first (a book shrinks, edges tear), then the fitted tolerance.
    const double tolerances[] = {gap > 0 ? std::min(0.4 * gap, 2.0) : 2.0, 1.0, Track_gap_max};
    // Each pass pairs patches with tracks by the fit so far, then refits. For a minimal gap of 3
    // mm the first tolerance is 1.2 mm, under half the gap, so a patch between two tracks counts
    // for neither.
    for (const double tolerance : tolerances) {
        double n = 0, sa = 0, sx = 0, saa = 0, sax = 0;
        fit.On_track = 0;
        for (const Hole_blob &b : blobs) {
            const double x = b.X * ratio;
            double d = 0;
            const int t = Nearest_track(scale, fit, x, d);
            if (t < 0 || d > tolerance)
                continue;
            const double a = scale.Axes[static_cast<size_t>(t)];
            n += 1;
            sa += a;
            sx += x;
            saa += a * a;
            sax += a * x;
            ++fit.On_track;
        }
        // This is n squared times the variance of the axes used: zero when one track holds all the
        // patches, where the slope has no solution.
        const double det = n * saa - sa * sa;
        if (n < 8 || std::abs(det) < 1e-9 * n * n)
            continue; // too few patches, or all on one track: keep the fit as it is
        const double echelle = (n * sax - sa * sx) / det;
        if (std::abs(echelle - 1) > 0.1)
            continue; // no real book is 10 % off its width
        fit.Scale = echelle;
        fit.Offset = (sx - echelle * sa) / n;
    }
    // The count with the final fit.
    fit.On_track = 0;
    for (const Hole_blob &b : blobs) {
        double d = 0;
        if (Nearest_track(scale, fit, b.X * ratio, d) >= 0 && d <= Track_gap_max)
            ++fit.On_track;
    }
    return fit;
}

Track_fit Fit_centres(const std::vector<Track_hole> &holes, const Book_scale &scale) {
    Track_fit fit;
    double n = 0, sa = 0, sx = 0, saa = 0, sax = 0;
    for (const Track_hole &h : holes) {
        if (h.Damaged)
            continue;
        const double a = scale.Axes[static_cast<size_t>(h.Piste)];
        n += 1;
        sa += a;
        sx += h.Centre;
        saa += a * a;
        sax += a * h.Centre;
    }
    const double det = n * saa - sa * sa;
    // Set before the checks, so a refused fit still tells how many undamaged holes there were.
    fit.Patches = fit.On_track = static_cast<int>(n);
    if (n < 8 || std::abs(det) < 1e-9 * n * n)
        return fit;
    const double echelle = (n * sax - sa * sx) / det;
    if (std::abs(echelle - 1) > 0.02)
        return fit;
    fit.Scale = echelle;
    fit.Offset = (sx - echelle * sa) / n;
    return fit;
}

std::optional<double> Fit_bridges(const std::vector<Track_hole> &holes, const Book_scale &scale) {
    const double pas = scale.Bridge_step + scale.Bridge; // a piece and its bridge
    if (!(scale.Bridge > 0) || !(pas > 0))
        return std::nullopt;
    std::vector<double> ratios;
    for (size_t i = 1; i < holes.size(); ++i) {
        const Track_hole &a = holes[i - 1], &b = holes[i];
        // Neighbours in the list must be neighbours along a track, the order Find_track_holes
        // gives. With pieces of 20 and bridges of 1, a hole from 0 to 20.4 and the next from 21.4
        // give piece 1.02, pont 1 and the ratio 21.4 / 21, about 1.019.
        const double piece = (a.End - a.Start) / scale.Bridge_step,
                     pont = (b.Start - a.End) / scale.Bridge;
        // Within a sixth of their lengths: a photo is seldom further off.
        if (a.Piste == b.Piste && std::abs(piece - 1) < 0.17 && pont > 0.5 && pont < 1.5)
            ratios.push_back((b.Start - a.Start) / pas);
    }
    if (ratios.size() < 5)
        return std::nullopt;
    // The median, so a few pairs that pass the test by chance do not pull the factor; an even
    // count takes the upper of the two middle values.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

double Fit_across_tilt(const std::vector<Track_hole> &holes, const Book_scale &scale) {
    double rq = 0, qq = 0;
    int n = 0;
    for (const Track_hole &h : holes) {
        if (h.Damaged)
            continue;
        // q is zero at both edges and greatest mid-width. Minimising the squares of (Centre - X) +
        // c q gives c = -rq / qq: at X 40 on a width of 160, q is 4800, and a centre 0.048 short
        // gives c = 0.00001.
        const double X = scale.Axes[static_cast<size_t>(h.Piste)], q = X * (scale.Width - X);
        rq += (h.Centre - X) * q;
        qq += q * q;
        ++n;
    }
    return n >= 8 && qq > 0 ? -rq / qq : 0;
}

size_t Best_scale(const std::vector<Hole_blob> &blobs, double largeur,
                  std::span<const Book_scale> candidates) {
    std::vector<double> parts;
    double best = -1;
    for (const Book_scale &scale : candidates) {
        parts.push_back(Fit_tracks(blobs, largeur, scale).Part());
        best = std::max(best, parts.back());
    }
    size_t chosen = 0;
    double widest = -1;
    // With parts 0.95, 0.94 and 0.90 only the first two pass, and the wider gap decides; equal
    // gaps keep the earlier candidate. An empty list also gives 0, so callers need at least one
    // candidate before indexing.
    for (size_t i = 0; i < candidates.size(); ++i)
        if (parts[i] >= best - 0.02 && Minimal_gap(candidates[i]) > widest) {
            widest = Minimal_gap(candidates[i]);
            chosen = i;
        }
    return chosen;
}

} // namespace tamvik
