#include "layout/Work_bound.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Ecrit_gcode.h"
#include "layout/Place_trous.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// What one hole record costs through the layout, the ordering and the G-code text.
constexpr double Octets_trou_laser = 160, Octets_trou_poincon = 80;

} // namespace

std::optional<Reglage_refuse> Verifie_travail(const std::vector<Note_record> &notes,
                                              bool Avec_ponts, const Layout_parameters &p,
                                              const Reglages_valeurs &v,
                                              const Scale_record &scale) {
    const double trous = Compte_trous(notes, Avec_ponts, p, v, scale);
    if (trous <= Trous_max)
        return std::nullopt;
    int32_t fin = 0;
    for (const Note_record &n : notes)
        fin = std::max(fin, n.Fin);
    const double octets = trous * (v.Laser ? Octets_trou_laser : Octets_trou_poincon);
    const std::string besoin = Coordinate_text(std::round(trous)),
                      memoire = Coordinate_text(std::ceil(octets / 1e6)),
                      plafond = Coordinate_text(Trous_max),
                      nb_notes = Coordinate_text(static_cast<double>(notes.size())),
                      duree = Duree_hhmmss(fin / 1000.0), vitesse = Coordinate_text(v.Vitcarton);
    const std::string message =
        // TRANSLATORS: %5 is the piece's duration as hh:mm:ss; the words in brackets are the
        // settings' keys
        v.Laser ? Fill(Tr("The roll would need %1 laser cuts (about %2 MB of memory), more than "
                          "the %3 a generation lays out: %4 notes over %5 with roll speed "
                          "(Vitcarton) %6 mm/s, bridges spacing (Dist_ponts) %7 mm and bridges "
                          "length (Lgponts) %8 mm"),
                       besoin, memoire, plafond, nb_notes, duree, vitesse,
                       Coordinate_text(v.Dist_ponts), Coordinate_text(v.Lgponts))
                // TRANSLATORS: %5 is the piece's duration as hh:mm:ss; the words in brackets are
                // the settings' keys
                : Fill(Tr("The roll would need %1 punch strikes (about %2 MB of memory), more "
                          "than the %3 a generation lays out: %4 notes over %5 with roll speed "
                          "(Vitcarton) %6 mm/s, punch size in Y direction (L_poincon) %7 mm"),
                       besoin, memoire, plafond, nb_notes, duree, vitesse,
                       Coordinate_text(v.L_poincon));
    return Reglage_refuse{Code_generation::Travail_trop_grand, message};
}

} // namespace tamvik
