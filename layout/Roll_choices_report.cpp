/*
 * Turns the figures gathered while notes were adjusted and the cutting order chosen into
 * translated report lines. Each block tests its own setting or counts, so a roll to which none
 * applies gives an empty list. The time saved by the order goes through the same duration rule
 * that is offered to other callers.
 */
#include "layout/Roll_choices_report.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Write_gcode.h"
#include "midi/Event_lines.h"

namespace tamvik {

namespace {

std::string Count(int n, std::string_view sep) {
    return Fixed_pattern(n, 1, 0, sep);
}

std::string Metres(double mm, std::string_view sep) {
    return Fixed_pattern(mm / 1000, 1, 2, sep);
}

} // namespace

double Route_duration(const Reglages_values &v, const Layout_parameters &p, double mm) {
    // A rate of 999 does not count as a learned one: the laser then falls through to the feed
    // rate, as the punch does.
    if (v.Laser && v.duree_metre_laser != 999)
        return v.duree_metre_laser * mm;
    // Without a feed rate the duration is reported as 0 instead of dividing by zero.
    if (p.Vitesse_F == 0)
        return 0.0;
    // The feed rate is per minute, hence the 60, and the punch takes half as long again: 3000 mm
    // at 6000 gives 30 s with the laser, 45 s with the punch.
    return mm / p.Vitesse_F * 60 * (v.Laser ? 1.0 : 1.5);
}

std::vector<std::string> Roll_choice_lines(const Reglages_values &v, const Layout_parameters &p,
                                           const Note_adjustment &a, const Travel_figures &t,
                                           std::string_view sep) {
    std::vector<std::string> lines;
    const auto line = [&lines](std::string text) { lines.push_back("   - " + std::move(text)); };
    // Merging that produced no run adds no line, since the other branch requires the merge to be
    // off.
    if (a.Merged && a.Runs > 0) {
        // Cut_saved changes meaning with the tool: millimetres of cutting for the laser, shown in
        // metres, but a number of strikes for the punch, shown whole.
        line(v.Laser
                 // TRANSLATORS: %2 is the number of holes the merged notes became
                 ? Fill(Trn("Overlapping notes merged : %1 note into %2, %3 m less cutting",
                            "Overlapping notes merged : %1 notes into %2, %3 m less cutting",
                            a.Overlapping),
                        Count(a.Overlapping, sep), Count(a.Runs, sep), Metres(a.Cut_saved, sep))
                 // TRANSLATORS: %2 is the number of holes the merged notes became
                 : Fill(Trn("Overlapping notes merged : %1 note into %2, %3 punch strikes less",
                            "Overlapping notes merged : %1 notes into %2, %3 punch strikes less",
                            a.Overlapping),
                        Count(a.Overlapping, sep), Count(a.Runs, sep),
                        Count(static_cast<int>(a.Cut_saved), sep)));
    } else if (!a.Merged && a.Overlapping > 0) {
        // TRANSLATORS: %2 is the number of holes the notes would become
        line(Fill(Trn("%1 note overlap or touch another of their track: the choice to merge "
                      "overlapping notes would cut them as %2",
                      "%1 notes overlap or touch another of their track: the choice to merge "
                      "overlapping notes would cut them as %2",
                      a.Overlapping),
                  Count(a.Overlapping, sep), Count(a.Runs, sep)));
    }
    if (v.Min_gap > 0) {
        line(Fill(Trn("Cardboard kept between repeats (%1 mm) : %2 note shortened",
                      "Cardboard kept between repeats (%1 mm) : %2 notes shortened", a.Shortened),
                  Fixed_pattern(v.Min_gap, 1, 2, sep), Count(a.Shortened, sep)));
        // Repeats merged are reported only under a minimum gap; First_repeat is in milliseconds,
        // so 12345 shows as 12.345 s.
        if (a.Repeats_merged > 0)
            // TRANSLATORS: %2 is a note's name (C4, F#5), %4 a time in seconds
            line(Fill(Trn("%1 note repeated too fast to keep it: merged into the hole before it, "
                          "%2 on track %3 at %4 s",
                          "%1 notes repeated too fast to keep it: each merged into the hole "
                          "before it, the first %2 on track %3 at %4 s",
                          a.Repeats_merged),
                      Count(a.Repeats_merged, sep), Note_name(a.First_repeat_note),
                      Count(a.First_repeat_track, sep),
                      Fixed_pattern(a.First_repeat / 1000.0, 1, 3, sep)));
    }
    if (t.Shortest) {
        // TRANSLATORS: "shortest" and "bands" are the cutting orders the settings name
        line(Fill(Tr("Cutting order shortest : travel %1 m, bands order %2 m, lower bound %3 m "
                     "(spanning tree)"),
                  Metres(t.Shortest_mm, sep), Metres(t.Bands_mm, sep), Metres(t.Bound_mm, sep)));
        // Only the difference in travel is timed: 5000 mm by bands against 4000 mm leaves 1000 mm
        // to convert.
        line(Fill(Tr("Estimated time saved by the order : %1"),
                  Duration_hhmmss(Route_duration(v, p, t.Bands_mm - t.Shortest_mm))));
    }
    return lines;
}

} // namespace tamvik
