#include "scan/Join_images.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace tamvik {

namespace {

constexpr double Case = 0.5; // mm of the shifts' histogram

// One end of a hole that the image shows (not cut by the image's border): where the
// backing starts or stops on a track. Overlaps too short for a whole hole still hold ends.
struct Hole_end {
    int Piste;
    bool Debut;
    double Y;
};

std::vector<Hole_end> Ends(const Image_holes &image) {
    std::vector<Hole_end> ends;
    for (const Track_hole &h : image.Holes) {
        if (!h.Start_cut)
            ends.push_back({h.Piste, true, h.Start});
        if (!h.End_cut)
            ends.push_back({h.Piste, false, h.End});
    }
    return ends;
}

// The order ends are looked up in: by track, kind, then along.
bool Before(const Hole_end &a, const Hole_end &b) {
    return std::tie(a.Piste, a.Debut, a.Y) < std::tie(b.Piste, b.Debut, b.Y);
}

// How well the images agree at shift `d`: of the ends each shows in the stretch both show
// (a millimetre in from its borders), those the other shows too within half a millimetre.
// `b` is in the order Before, so each end is looked up, not searched for.
void Agreement(const std::vector<Hole_end> &a, const std::vector<Hole_end> &b, double lo, double hi,
               double d, int &common, double &part) {
    size_t in_a = 0, in_b = 0;
    common = 0;
    for (const Hole_end &e : b)
        in_b += e.Y + d >= lo + 1 && e.Y + d <= hi - 1;
    for (const Hole_end &e : a) {
        if (e.Y < lo + 1 || e.Y > hi - 1)
            continue;
        ++in_a;
        const Hole_end from{e.Piste, e.Debut, e.Y - d - 0.5};
        const auto match = std::lower_bound(b.begin(), b.end(), from, Before);
        common += match != b.end() && match->Piste == e.Piste && match->Debut == e.Debut &&
                  std::abs(match->Y + d - e.Y) <= 0.5;
    }
    part = common > 0 ? static_cast<double>(common) / static_cast<double>(std::max(in_a, in_b)) : 0;
}

} // namespace

Placement Place_after(const Image_holes &a, const Image_holes &b) {
    Placement placement;
    const std::vector<Hole_end> ends_a = Ends(a);
    std::vector<Hole_end> ends_b = Ends(b);
    std::sort(ends_b.begin(), ends_b.end(), Before);
    std::vector<double> shifts;
    std::map<long, int> votes;
    for (const Hole_end &ea : ends_a)
        for (const Hole_end &eb : ends_b) {
            if (eb.Piste != ea.Piste || eb.Debut != ea.Debut)
                continue;
            const double d = ea.Y - eb.Y;
            // b starts after a starts and before a ends: they overlap.
            if (b.Y_debut + d <= a.Y_debut || b.Y_debut + d >= a.Y_end)
                continue;
            shifts.push_back(d);
            ++votes[std::lround(std::floor(d / Case))];
        }
    // Every shift pairs of ends agree on, judged by the whole overlap it makes: a book's
    // repeats make many pairs agree on a wrong shift, but seldom every end of its overlap.
    // Of the shifts that agree best, the one with the least overlap: a repeat can agree as
    // well over a longer stretch, and images overlap by a few centimetres.
    struct Candidate {
        double Decalage, Part, Overlap;
        int Common;
    };
    std::vector<Candidate> candidates;
    for (const auto &[bin, count] : votes) {
        const auto next = votes.find(bin + 1);
        if (count + (next != votes.end() ? next->second : 0) < Common_min)
            continue;
        std::vector<double> chosen;
        for (double d : shifts)
            if (d >= bin * Case && d < (bin + 2) * Case)
                chosen.push_back(d);
        std::nth_element(chosen.begin(), chosen.begin() + chosen.size() / 2, chosen.end());
        const double d = chosen[chosen.size() / 2];
        const double lo = std::max(a.Y_debut, b.Y_debut + d), hi = std::min(a.Y_end, b.Y_end + d);
        int common = 0;
        double part = 0;
        Agreement(ends_a, ends_b, lo, hi, d, common, part);
        if (common >= Common_min)
            candidates.push_back({d, part, hi - lo, common});
    }
    double best = 0;
    for (const Candidate &c : candidates)
        best = std::max(best, c.Part);
    const Candidate *chosen = nullptr;
    for (const Candidate &c : candidates)
        if (c.Part >= best - 0.05 && (!chosen || c.Overlap < chosen->Overlap))
            chosen = &c;
    if (chosen)
        placement = {chosen->Decalage, chosen->Common, chosen->Part >= Accord_min};
    return placement;
}

std::vector<Track_hole> Join_images(const std::vector<Image_holes> &images,
                                    const std::vector<double> &offsets) {
    std::vector<Track_hole> all;
    const size_t n = images.size();
    for (size_t i = 0; i < n; ++i) {
        const double d = offsets[i];
        double lo = -std::numeric_limits<double>::infinity(),
               hi = std::numeric_limits<double>::infinity();
        if (i > 0)
            lo = (images[i - 1].Y_end + offsets[i - 1] + images[i].Y_debut + d) / 2;
        if (i + 1 < n)
            hi = (images[i].Y_end + d + images[i + 1].Y_debut + offsets[i + 1]) / 2;
        for (Track_hole h : images[i].Holes) {
            h.Start += d;
            h.End += d;
            if (h.End <= lo || h.Start >= hi)
                continue;
            if (h.Start < lo) {
                h.Start = lo;
                h.Start_cut = true;
            }
            if (h.End > hi) {
                h.End = hi;
                h.End_cut = true;
            }
            all.push_back(h);
        }
    }
    std::sort(all.begin(), all.end(), [](const Track_hole &a, const Track_hole &b) {
        return std::tie(a.Piste, a.Start) < std::tie(b.Piste, b.Start);
    });
    std::vector<Track_hole> joined;
    for (const Track_hole &h : all) {
        if (!joined.empty()) {
            Track_hole &last = joined.back();
            if (last.Piste == h.Piste && h.Start - last.End < 0.3 &&
                (last.End_cut || h.Start_cut)) {
                last.End = std::max(last.End, h.End);
                last.End_cut = h.End_cut;
                last.Damaged = last.Damaged || h.Damaged;
                continue;
            }
        }
        joined.push_back(h);
    }
    return joined;
}

} // namespace tamvik
