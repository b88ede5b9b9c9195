/*
 * Gathers holes into a band until one starts past the time window, then sorts the band by track
 * and appends it to the cutting order. The sweep begins at the end of the band nearer to the last
 * track cut, and within a track distF picks the running direction. Each closed band hands its last
 * track and latest end to the next. Holes must arrive sorted by start, since a band is closed for
 * good at the first start beyond its window.
 */
#include "layout/Optimise_trajet.h"

#include <algorithm>
#include <cstdlib>

namespace tamvik {

double distF(const Hole_record *a, const Hole_record *b, const Layout_parameters &p) {
    auto x = [&p](const Hole_record *h) {
        return (h ? h->Piste : 0) * p.Ecart_pistes + p.Axe_premiere_piste;
    };
    auto y = [&p](const Hole_record *h) { return Mm_on_roll(h ? h->Start : 0, p.Vitesse_carton); };
    const double dx = x(a) - x(b);
    const double dy = y(a) - y(b);
    // No square root is taken: comparing the squares gives the same order.
    return dx * dx + dy * dy;
}

void Ordonne_bande(const std::vector<Hole_record> &band, bool Depuis_le_haut,
                   const Layout_parameters &p, bool debut_bande, List_GC_Finale_t &final) {
    auto add = [&](const Hole_record &h) {
        final.push_back({h.Start, h.Piste, h.End, debut_bande});
        // Cleared after the first hole, so at most one hole of the band carries the flag.
        debut_bande = false;
    };
    // Blocks of one track each, as [first, last) index ranges, taken lowest track first or,
    // from the top, highest first.
    const std::size_t n = band.size();
    std::size_t at = Depuis_le_haut ? n : 0; // where the next block starts (from the top: ends)
    const Hole_record *previous = nullptr;
    while (Depuis_le_haut ? at > 0 : at < n) {
        std::size_t first, last;
        if (Depuis_le_haut) {
            last = at;
            first = last - 1;
            while (first > 0 && band[first - 1].Piste == band[last - 1].Piste)
                --first;
            at = first;
        } else {
            first = at;
            last = first + 1;
            while (last < n && band[last].Piste == band[first].Piste)
                ++last;
            at = last;
        }
        const bool another = Depuis_le_haut ? at > 0 : at < n;
        const Hole_record &e1 = band[first];
        const Hole_record &en = band[last - 1];
        bool forward = true;
        // A lone hole, or the last block of the sweep, runs forward whatever the distances.
        if (last - first > 1 && another) {
            const double d1 = distF(previous, &e1, p);
            const double dn = distF(previous, &en, p);
            // On equal distances an upward sweep runs forward and a downward one in reverse.
            forward = Depuis_le_haut ? !(dn <= d1) : d1 <= dn;
        }
        if (forward) {
            for (std::size_t k = first; k < last; ++k)
                add(band[k]);
            previous = &en;
        } else {
            for (std::size_t k = last; k-- > first;)
                add(band[k]);
            previous = &e1;
        }
    }
}

List_GC_Finale_t Optimise_trajet(const std::vector<Hole_record> &holes, const Layout_parameters &p,
                                 Progress_gauge *gauge) {
    List_GC_Finale_t final;
    final.reserve(holes.size());
    std::vector<Hole_record> band;
    int64_t band_start = 0;
    int32_t previous_end = 0;
    int previous_track = 0;
    auto close_band = [&] {
        // A lambda, not the function's address: the comparisons inline.
        std::sort(band.begin(), band.end(),
                  [](const Hole_record &a, const Hole_record &b) { return Per_track(a, b); });
        const int L = band.front().Piste;
        const int H = band.back().Piste;
        const int P = previous_track;
        // The band's earliest start and latest end, whatever the order it is cut in.
        int32_t earliest = band.front().Start;
        int32_t latest = band.front().End;
        for (const Hole_record &h : band) {
            earliest = std::min(earliest, h.Start);
            latest = std::max(latest, h.End);
        }
        // With the last cut on track 10 and a band spanning tracks 2 to 14, the top is 4 away and
        // the bottom 8, so the sweep starts from the top, as it also does on a tie. The flag is
        // set only if no hole here starts before the previous band's latest end.
        Ordonne_bande(band, !(std::abs(H - P) > std::abs(L - P)), p, earliest >= previous_end,
                      final);
        previous_end = latest;
        previous_track = final.back().Piste;
        band.clear();
    };
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const int32_t s = holes[i].Start;
        // The i > 0 test ensures close_band finds at least one hole, which its front() and back()
        // calls need. A start exactly on the window's edge stays in the band.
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
    return final;
}

} // namespace tamvik
