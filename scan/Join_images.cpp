#include "scan/Join_images.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace tamvik {

namespace {

constexpr double Case = 0.5; // mm of the shifts' histogram

bool Entier(const Track_hole &h) { return !h.Coupe_debut && !h.Coupe_fin; }

} // namespace

Placement Place_after(const Image_holes &a, const Image_holes &b) {
    Placement placement;
    std::vector<double> shifts;
    std::map<long, int> votes;
    const double fin_a = a.Y_fin, debut_b = b.Y_debut;
    for (const Track_hole &ha : a.Trous) {
        if (!Entier(ha))
            continue;
        for (const Track_hole &hb : b.Trous) {
            if (hb.Piste != ha.Piste || !Entier(hb) || std::abs((ha.Fin - ha.Debut) - (hb.Fin - hb.Debut)) > 0.8)
                continue;
            const double d = ha.Debut - hb.Debut;
            // b starts after a starts and before a ends: they overlap.
            if (debut_b + d <= a.Y_debut || debut_b + d >= fin_a)
                continue;
            shifts.push_back(d);
            ++votes[std::lround(std::floor(d / Case))];
        }
    }
    if (votes.empty())
        return placement;
    // The best pair of neighbouring bins, so a shift on a bin's border counts whole.
    long best = 0;
    int most = -1;
    for (const auto &[bin, count] : votes) {
        const auto next = votes.find(bin + 1);
        const int both = count + (next != votes.end() ? next->second : 0);
        if (both > most) {
            most = both;
            best = bin;
        }
    }
    std::vector<double> chosen;
    for (double d : shifts)
        if (d >= best * Case && d < (best + 2) * Case)
            chosen.push_back(d);
    std::nth_element(chosen.begin(), chosen.begin() + chosen.size() / 2, chosen.end());
    placement.Decalage = chosen[chosen.size() / 2];
    placement.Communs = static_cast<int>(std::count_if(
        shifts.begin(), shifts.end(), [&](double d) { return std::abs(d - placement.Decalage) <= 0.5; }));
    placement.Trouve = placement.Communs >= Communs_min;
    return placement;
}

std::vector<Track_hole> Join_images(const std::vector<Image_holes> &images, const std::vector<double> &decalages) {
    std::vector<Track_hole> all;
    const size_t n = images.size();
    for (size_t i = 0; i < n; ++i) {
        const double d = decalages[i];
        double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
        if (i > 0)
            lo = (images[i - 1].Y_fin + decalages[i - 1] + images[i].Y_debut + d) / 2;
        if (i + 1 < n)
            hi = (images[i].Y_fin + d + images[i + 1].Y_debut + decalages[i + 1]) / 2;
        for (Track_hole h : images[i].Trous) {
            h.Debut += d;
            h.Fin += d;
            if (h.Fin <= lo || h.Debut >= hi)
                continue;
            if (h.Debut < lo) {
                h.Debut = lo;
                h.Coupe_debut = true;
            }
            if (h.Fin > hi) {
                h.Fin = hi;
                h.Coupe_fin = true;
            }
            all.push_back(h);
        }
    }
    std::sort(all.begin(), all.end(), [](const Track_hole &a, const Track_hole &b) {
        return std::tie(a.Piste, a.Debut) < std::tie(b.Piste, b.Debut);
    });
    std::vector<Track_hole> joined;
    for (const Track_hole &h : all) {
        if (!joined.empty()) {
            Track_hole &last = joined.back();
            if (last.Piste == h.Piste && h.Debut - last.Fin < 0.3 && (last.Coupe_fin || h.Coupe_debut)) {
                last.Fin = std::max(last.Fin, h.Fin);
                last.Coupe_fin = h.Coupe_fin;
                last.Abime = last.Abime || h.Abime;
                continue;
            }
        }
        joined.push_back(h);
    }
    return joined;
}

} // namespace tamvik
