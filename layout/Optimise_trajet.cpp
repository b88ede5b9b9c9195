#include "layout/Optimise_trajet.h"

#include <algorithm>
#include <cstdlib>

namespace tamvik {

double distF(const Hole_record *a, const Hole_record *b, const Layout_parameters &p) {
    auto x = [&p](const Hole_record *h) {
        return (h ? h->Piste : 0) * p.Ecart_pistes + p.Axe_premiere_piste;
    };
    auto y = [&p](const Hole_record *h) {
        return Mm_sur_carton(h ? h->Debut : 0, p.Vitesse_carton);
    };
    const double dx = x(a) - x(b);
    const double dy = y(a) - y(b);
    return dx * dx + dy * dy;
}

std::vector<Hole_record> Ordonne_bande(const std::vector<Hole_record> &band, bool Depuis_le_haut,
                                       const Layout_parameters &p) {
    // Blocks of one track each, as [first, last) index ranges, lowest track first.
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    for (std::size_t i = 0; i < band.size(); ++i)
        if (i == 0 || band[i].Piste != band[i - 1].Piste)
            blocks.emplace_back(i, i + 1);
        else
            blocks.back().second = i + 1;
    if (Depuis_le_haut)
        std::reverse(blocks.begin(), blocks.end());

    std::vector<Hole_record> ordered;
    ordered.reserve(band.size());
    const Hole_record *previous = nullptr;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto [first, last] = blocks[k];
        const Hole_record &e1 = band[first];
        const Hole_record &en = band[last - 1];
        bool forward = true;
        if (last - first > 1 && k + 1 < blocks.size()) {
            const double d1 = distF(previous, &e1, p);
            const double dn = distF(previous, &en, p);
            forward = Depuis_le_haut ? !(dn <= d1) : d1 <= dn;
        }
        if (forward) {
            ordered.insert(ordered.end(), band.begin() + first, band.begin() + last);
            previous = &en;
        } else {
            ordered.insert(ordered.end(), band.rbegin() + (band.size() - last),
                           band.rbegin() + (band.size() - first));
            previous = &e1;
        }
    }
    return ordered;
}

List_GC_Finale_t Optimise_trajet(const std::vector<Hole_record> &holes,
                                 const Layout_parameters &p, Progress_gauge *gauge) {
    List_GC_Finale_t finale;
    finale.reserve(holes.size());
    std::vector<Hole_record> band;
    int64_t band_start = 0;
    int32_t previous_end = 0;
    int previous_track = 0;
    auto close_band = [&] {
        std::sort(band.begin(), band.end(), Par_piste);
        const int L = band.front().Piste;
        const int H = band.back().Piste;
        const int P = previous_track;
        const std::vector<Hole_record> ordered =
            Ordonne_bande(band, !(std::abs(H - P) > std::abs(L - P)), p);
        int32_t earliest = ordered.front().Debut;
        int32_t latest = ordered.front().Fin;
        for (const Hole_record &h : ordered) {
            earliest = std::min(earliest, h.Debut);
            latest = std::max(latest, h.Fin);
        }
        for (std::size_t k = 0; k < ordered.size(); ++k)
            finale.push_back({ordered[k].Debut, ordered[k].Piste, ordered[k].Fin,
                              k == 0 && earliest >= previous_end});
        previous_end = latest;
        previous_track = ordered.back().Piste;
        band.clear();
    };
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const int32_t s = holes[i].Debut;
        if (i > 0 && s > band_start + p.Fourchette_ms) {
            close_band();
            band_start = s;
        }
        band.push_back(holes[i]);
        if (gauge)
            gauge->Set_value(static_cast<int>(i));
    }
    if (!band.empty())
        close_band();
    return finale;
}

} // namespace tamvik
