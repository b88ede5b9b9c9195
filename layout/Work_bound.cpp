#include "layout/Work_bound.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Place_trous.h"
#include "layout/Write_gcode.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// What one hole record costs through the layout, the ordering and the G-code text.
constexpr double Laser_hole_bytes = 160, Punch_hole_bytes = 80;

} // namespace

std::optional<Setting_refused> Check_work(const std::vector<Note_record> &notes, bool Avec_ponts,
                                          const Layout_parameters &p, const Reglages_values &v,
                                          const Scale_record &scale) {
    const double trous = Count_holes(notes, Avec_ponts, p, v, scale);
    if (trous <= Holes_max)
        return std::nullopt;
    int32_t fin = 0;
    for (const Note_record &n : notes)
        fin = std::max(fin, n.End);
    const double octets = trous * (v.Laser ? Laser_hole_bytes : Punch_hole_bytes);
    const std::string besoin = Coordinate_text(std::round(trous)),
                      memoire = Coordinate_text(std::ceil(octets / 1e6)),
                      ceiling = Coordinate_text(Holes_max),
                      nb_notes = Coordinate_text(static_cast<double>(notes.size())),
                      duree = Duration_hhmmss(fin / 1000.0), vitesse = Coordinate_text(v.Vitcarton);
    const std::string message =
        // TRANSLATORS: %5 is the piece's duration as hh:mm:ss; the words in brackets are the
        // settings' keys
        v.Laser ? Fill(Tr("The roll would need %1 laser cuts (about %2 MB of memory), more than "
                          "the %3 a generation lays out: %4 notes over %5 with roll speed "
                          "(Vitcarton) %6 mm/s, bridges spacing (Dist_ponts) %7 mm and bridges "
                          "length (Lgponts) %8 mm"),
                       besoin, memoire, ceiling, nb_notes, duree, vitesse,
                       Coordinate_text(v.Dist_ponts), Coordinate_text(v.Lgponts))
                // TRANSLATORS: %5 is the piece's duration as hh:mm:ss; the words in brackets are
                // the settings' keys
                : Fill(Tr("The roll would need %1 punch strikes (about %2 MB of memory), more "
                          "than the %3 a generation lays out: %4 notes over %5 with roll speed "
                          "(Vitcarton) %6 mm/s, punch size in Y direction (L_poincon) %7 mm"),
                       besoin, memoire, ceiling, nb_notes, duree, vitesse,
                       Coordinate_text(v.L_poincon));
    return Setting_refused{Code_generation::Work_too_large, message};
}

} // namespace tamvik
