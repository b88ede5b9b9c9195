#include "scan/Track_holes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tamvik {

namespace {

// How far the grey level at a book point lies on the backing's side of the threshold.
double Fond_a(const Book_image &image, const Book_geometry &g, double x, double y) {
    const cv::Point2d p = g.Image({x, y});
    const double e = Gris_a(image.Gris, p.x, p.y) - image.Seuil(p.x, p.y);
    return image.Trous_sombres() ? -e : e;
}

// The hole's extent across at `y`, from its axis outwards in steps of a twentieth of a mm.
void Mesure_largeur(const Book_image &image, const Book_geometry &g, double axe, double largeur,
                    double y, double &gauche, double &droite) {
    const double limite = largeur / 2 + 1.5;
    gauche = droite = axe;
    if (Fond_a(image, g, axe, y) <= 0)
        return;
    for (double d = 0.05; d <= limite && Fond_a(image, g, axe - d, y) > 0; d += 0.05)
        gauche = axe - d;
    for (double d = 0.05; d <= limite && Fond_a(image, g, axe + d, y) > 0; d += 0.05)
        droite = axe + d;
}

} // namespace

std::vector<Track_hole> Find_track_holes(const Book_image &image, const Book_geometry &g,
                                         const Book_scale &scale) {
    std::vector<Track_hole> holes;
    const double pas = g.Mm_par_pixel();
    if (!(pas > 0) || !(g.Y_fin > g.Y_debut))
        return holes;
    // No more samples than the image has pixels along any line across it.
    const double most = 2.0 * (image.Gris.rows + image.Gris.cols),
                 span = (g.Y_fin - g.Y_debut) / pas;
    if (!(span <= most)) // a geometry gone wrong (not a number too)
        return holes;
    const int samples = static_cast<int>((g.Y_fin - g.Y_debut) / pas);
    std::vector<double> valeurs(static_cast<size_t>(samples) + 1);
    for (size_t t = 0; t < scale.Axes.size(); ++t) {
        const double axe = scale.Axes[t], largeur = scale.Largeurs_trou[t];
        // The mean over five points across the middle of the hole.
        for (int i = 0; i <= samples; ++i) {
            const double y = g.Y_debut + i * pas;
            double sum = 0;
            for (int k = -2; k <= 2; ++k)
                sum += Fond_a(image, g, axe + k * 0.12 * largeur, y);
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
            h.Coupe_debut = i == 0;
            h.Debut = i == 0 ? g.Y_debut : crossing(i);
            int j = i;
            while (j <= samples && valeurs[static_cast<size_t>(j)] > 0)
                ++j;
            h.Coupe_fin = j > samples;
            h.Fin = j > samples ? g.Y_debut + samples * pas : crossing(j);
            // A speck of noise inside a hole does not split it.
            if (!runs.empty() && h.Debut - runs.back().Fin < 0.2 && !h.Coupe_debut) {
                runs.back().Fin = h.Fin;
                runs.back().Coupe_fin = h.Coupe_fin;
            } else {
                runs.push_back(h);
            }
            i = j;
        }
        for (Track_hole &h : runs) {
            if (h.Fin - h.Debut < 0.3)
                continue; // a speck
            // The width across, the median of three places along the hole.
            std::pair<double, double> mesures[3]; // width, centre
            for (int k = 0; k < 3; ++k) {
                double gauche = 0, droite = 0;
                Mesure_largeur(image, g, axe, largeur, h.Debut + (h.Fin - h.Debut) * (k + 1) / 4,
                               gauche, droite);
                mesures[k] = {droite - gauche, (gauche + droite) / 2};
            }
            std::sort(std::begin(mesures), std::end(mesures));
            h.Largeur = mesures[1].first;
            h.Centre = mesures[1].second;
            if (h.Largeur < largeur / 2)
                continue; // a scratch or a stain's edge, not a hole
            h.Abime = std::abs(h.Largeur - largeur) > Ecart_abime ||
                      std::abs(h.Centre - axe) > Ecart_abime;
            holes.push_back(h);
        }
    }
    return holes;
}

} // namespace tamvik
