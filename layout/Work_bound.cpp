#include "layout/Work_bound.h"

#include "common/Numbers.h"
#include "layout/Ecrit_gcode.h"
#include "layout/Place_trous.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// What one hole record costs through the layout, the ordering and the G-code text.
constexpr double Octets_trou_laser = 160, Octets_trou_poincon = 80;

std::string Reglage(const char *nom, const char *cle, double value, const char *unite) {
    return std::string(nom) + " (" + cle + ") " + Coordinate_text(value) + " " + unite;
}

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
    std::string reglages = Reglage("roll speed", "Vitcarton", v.Vitcarton, "mm/s") + ", ";
    if (v.Laser)
        reglages += Reglage("bridges spacing", "Dist_ponts", v.Dist_ponts, "mm") + " and " +
                    Reglage("bridges length", "Lgponts", v.Lgponts, "mm");
    else
        reglages += Reglage("punch size in Y direction", "L_poincon", v.L_poincon, "mm");
    return Reglage_refuse{
        Code_generation::Travail_trop_grand,
        "The roll would need " + Coordinate_text(std::round(trous)) +
            (v.Laser ? " laser cuts" : " punch strikes") + " (about " +
            Coordinate_text(std::ceil(octets / 1e6)) + " MB of memory), more than the " +
            Coordinate_text(Trous_max) +
            " a generation lays out: " + Coordinate_text(static_cast<double>(notes.size())) +
            " notes over " + Duree_hhmmss(fin / 1000.0) + " with " + reglages};
}

} // namespace tamvik
