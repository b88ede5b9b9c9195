#include "scan/Track_holes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tamvik {

namespace {

// How far the grey level at a book point lies on the backing's side of the threshold.
double Background_at(const Book_image &image, const Book_geometry &g, double x, double y) {
    const cv::Point2d p = g.Image({x, y});
    const double e = Grey_at(image.Grey, p.x, p.y) - image.Threshold(p.x, p.y);
    return image.Dark_holes() ? -e : e;
}

// The hole's extent across at `y`, from its axis outwards in steps of a twentieth of a mm.
void Measure_width(const Book_image &image, const Book_geometry &g, double axe, double largeur,
                   double y, double &left, double &droite) {
    const double limit = largeur / 2 + 1.5;
    left = droite = axe;
    if (Background_at(image, g, axe, y) <= 0)
        return;
    for (double d = 0.05; d <= limit && Background_at(image, g, axe - d, y) > 0; d += 0.05)
        left = axe - d;
    for (double d = 0.05; d <= limit && Background_at(image, g, axe + d, y) > 0; d += 0.05)
        droite = axe + d;
}

} // namespace

std::vector<Track_hole> Find_track_holes(const Book_image &image, const Book_geometry &g,
                                         const Book_scale &scale) {
    std::vector<Track_hole> holes;
    const double pas = g.Mm_per_pixel();
    if (!(pas > 0) || !(g.Y_end > g.Y_debut))
        return holes;
    // No more samples than the image has pixels along any line across it.
    const double most = 2.0 * (image.Grey.rows + image.Grey.cols),
                 span = (g.Y_end - g.Y_debut) / pas;
    if (!(span <= most)) // a geometry gone wrong (not a number too)
        return holes;
    const int samples = static_cast<int>((g.Y_end - g.Y_debut) / pas);
    std::vector<double> valeurs(static_cast<size_t>(samples) + 1);
    for (size_t t = 0; t < scale.Axes.size(); ++t) {
        const double axe = scale.Axes[t], largeur = scale.Hole_widths[t];
        // The mean over five points across the middle of the hole.
        for (int i = 0; i <= samples; ++i) {
            const double y = g.Y_debut + i * pas;
            double sum = 0;
            for (int k = -2; k <= 2; ++k)
                sum += Background_at(image, g, axe + k * 0.12 * largeur, y);
            valeurs[static_cast<size_t>(i)] = sum / 5;
        }
        // Runs on the backing's side, each end where the level crosses between two samples.
        auto crossing = [&](int i) {
            const double a = valeurs[static_cast<size_t>(i - 1)],
                         b = valeurs[static_cast<size_t>(i)];
            return g.Y_debut + (i - 1 + a / (a - b)) * pas;
        };
        std::vector<Track_hole> runs;
        for (int i = 0; i <= samples;) {
            if (valeurs[static_cast<size_t>(i)] <= 0) {
                ++i;
                continue;
            }
            Track_hole h;
            h.Piste = static_cast<int>(t);
            h.Start_cut = i == 0;
            h.Start = i == 0 ? g.Y_debut : crossing(i);
            int j = i;
            while (j <= samples && valeurs[static_cast<size_t>(j)] > 0)
                ++j;
            h.End_cut = j > samples;
            h.End = j > samples ? g.Y_debut + samples * pas : crossing(j);
            // A speck of noise inside a hole does not split it.
            if (!runs.empty() && h.Start - runs.back().End < 0.2 && !h.Start_cut) {
                runs.back().End = h.End;
                runs.back().End_cut = h.End_cut;
            } else {
                runs.push_back(h);
            }
            i = j;
        }
        for (Track_hole &h : runs) {
            if (h.End - h.Start < 0.3)
                continue; // a speck
            // The width across, the median of three places along the hole.
            std::pair<double, double> measures[3]; // width, centre
            for (int k = 0; k < 3; ++k) {
                double left = 0, droite = 0;
                Measure_width(image, g, axe, largeur, h.Start + (h.End - h.Start) * (k + 1) / 4,
                              left, droite);
                measures[k] = {droite - left, (left + droite) / 2};
            }
            std::sort(std::begin(measures), std::end(measures));
            h.Largeur = measures[1].first;
            h.Centre = measures[1].second;
            if (h.Largeur < largeur / 2)
                continue; // a scratch or a stain's edge, not a hole
            h.Damaged = std::abs(h.Largeur - largeur) > Damaged_gap ||
                        std::abs(h.Centre - axe) > Damaged_gap;
            holes.push_back(h);
        }
    }
    return holes;
}

} // namespace tamvik
