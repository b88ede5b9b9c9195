#include "layout/Roll_choices_report.h"

#include "common/Numbers.h"
#include "layout/Ecrit_gcode.h"
#include "midi/Event_lines.h"

namespace tamvik {

namespace {

std::string Count(int n, std::string_view sep) {
    return Fixed_pattern(n, 1, 0, sep);
}

std::string Notes(int n, std::string_view sep) {
    return Count(n, sep) + (n == 1 ? " note" : " notes");
}

std::string Metres(double mm, std::string_view sep) {
    return Fixed_pattern(mm / 1000, 1, 2, sep) + " m";
}

} // namespace

double Duree_trajet(const Reglages_valeurs &v, const Layout_parameters &p, double mm) {
    if (v.Laser && v.duree_metre_laser != 999)
        return v.duree_metre_laser * mm;
    if (p.Vitesse_F == 0)
        return 0.0;
    return mm / p.Vitesse_F * 60 * (v.Laser ? 1.0 : 1.5);
}

std::vector<std::string> Lignes_choix_roll(const Reglages_valeurs &v, const Layout_parameters &p,
                                           const Note_adjustment &a, const Travel_figures &t,
                                           std::string_view sep) {
    std::vector<std::string> lines;
    if (a.Merged && a.Runs > 0) {
        const std::string saved =
            v.Laser ? Metres(a.Cut_saved, sep) + " less cutting"
                    : Count(static_cast<int>(a.Cut_saved), sep) + " punch strikes less";
        lines.push_back("   - Overlapping notes merged : " + Notes(a.Overlapping, sep) + " into " +
                        Count(a.Runs, sep) + ", " + saved);
    } else if (!a.Merged && a.Overlapping > 0) {
        lines.push_back("   - " + Notes(a.Overlapping, sep) +
                        " overlap or touch another of their track: the choice to merge "
                        "overlapping notes would cut them as " +
                        Count(a.Runs, sep));
    }
    if (v.Min_gap > 0) {
        lines.push_back("   - Cardboard kept between repeats (" +
                        Fixed_pattern(v.Min_gap, 1, 2, sep) + " mm) : " + Notes(a.Shortened, sep) +
                        " shortened");
        if (a.Repeats_merged > 0)
            lines.push_back(
                "   - " + Notes(a.Repeats_merged, sep) + " repeated too fast to keep it: " +
                (a.Repeats_merged == 1 ? "merged into the hole before it, "
                                       : "each merged into the hole before it, the first ") +
                Note_name(a.First_repeat_note) + " on track " + Count(a.First_repeat_track, sep) +
                " at " + Fixed_pattern(a.First_repeat / 1000.0, 1, 3, sep) + " s");
    }
    if (t.Shortest) {
        lines.push_back("   - Cutting order shortest : travel " + Metres(t.Shortest_mm, sep) +
                        ", bands order " + Metres(t.Bands_mm, sep) + ", lower bound " +
                        Metres(t.Bound_mm, sep) + " (spanning tree)");
        lines.push_back("   - Estimated time saved by the order : " +
                        Duree_hhmmss(Duree_trajet(v, p, t.Bands_mm - t.Shortest_mm)));
    }
    return lines;
}

} // namespace tamvik
