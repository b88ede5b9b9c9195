#include "layout/Check_settings.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Layout_parameters.h"

#include <cmath>

namespace tamvik {

namespace {

// What the arithmetic of the positions may leave over a hole that just fits.
constexpr double Slack = 1e-9;

// A track's holes across the roll, and the setting that makes them that wide.
struct Trou {
    double Gauche = 0, Right_side = 0;
    Setting_value Reglages::*Largeur = &Reglages::Ldecoupe;
};

// The laser cuts from the track's X its cut width to the right; the punch, Ldecoupe wide,
// is centred on the track's axis.
Trou Trou_de_piste(int piste, const Layout_parameters &p, const Reglages_values &v,
                   const Scale_record &scale) {
    const double x = Position_piste(piste, p, v, scale);
    if (!v.Laser)
        return {x - v.Ldecoupe / 2, x + v.Ldecoupe / 2, &Reglages::Ldecoupe};
    const bool bass = scale.Standard_KW && piste <= 3;
    return {x, x + Hole_width(piste, v, scale), bass ? &Reglages::BassesKW : &Reglages::Ldecoupe};
}

Setting_refused Refus(std::string message) {
    return {Code_generation::Setting_out_of_range, std::move(message)};
}

std::string Mm(double x) {
    // TRANSLATORS: a length in millimetres
    return Fill(Tr("%1 mm"), Coordinate_text(x));
}

} // namespace

std::optional<Setting_refused> Check_tracks(const Reglages &record, const Scale_record &scale,
                                            const Reglages_values &v) {
    Layout_parameters p;
    Read_parameters(v, true, p);
    const int pistes = Track_count(scale, v);
    auto numero = [](int piste) { return std::to_string(piste + 1); };
    for (int t = 0; t < pistes; ++t) {
        const Trou trou = Trou_de_piste(t, p, v, scale);
        if (trou.Gauche < -Slack)
            return Refus(Fill(Tr("The holes of track %1 would start at X %2, before the roll's "
                                 "border: %3 must be at least half %4"),
                              numero(t), Mm(trou.Gauche), Setting_named(record, &Reglages::Talon),
                              Setting_named(record, trou.Largeur)));
        if (t + 1 == pistes)
            break;
        const Trou next = Trou_de_piste(t + 1, p, v, scale);
        if (trou.Right_side > next.Gauche + Slack) {
            const std::string espacement = Setting_named(record, &Reglages::Dist_notes);
            const std::string first = numero(t), second = numero(t + 1);
            if (next.Largeur == trou.Largeur)
                return Refus(Fill(Tr("The holes of tracks %1 and %2 would overlap (track %1 is "
                                     "cut up to X %3, track %2 from X %4): %5 is too wide for %6"),
                                  first, second, Mm(trou.Right_side), Mm(next.Gauche),
                                  Setting_named(record, trou.Largeur), espacement));
            return Refus(Fill(Tr("The holes of tracks %1 and %2 would overlap (track %1 is cut up "
                                 "to X %3, track %2 from X %4): %5 and %6 are too wide for %7"),
                              first, second, Mm(trou.Right_side), Mm(next.Gauche),
                              Setting_named(record, trou.Largeur),
                              Setting_named(record, next.Largeur), espacement));
        }
    }
    const double largeur = Roll_width(scale);
    if (pistes == 0 || !(largeur > 0))
        return std::nullopt; // no width known: nothing to hold the tracks against
    // The tracks follow each other across the roll: the last one reaches furthest.
    const Trou dernier = Trou_de_piste(pistes - 1, p, v, scale);
    if (dernier.Right_side <= largeur + Slack)
        return std::nullopt;
    return Refus(Fill(Tr("The holes of track %1 would end at X %2, beyond the roll's width of %3: "
                         "with %4 and %5, the %6 tracks of the scale %7 do not fit on the roll"),
                      numero(pistes - 1), Mm(dernier.Right_side),
                      Mm(std::round(largeur * 100) / 100), Setting_named(record, &Reglages::Talon),
                      Setting_named(record, &Reglages::Dist_notes), std::to_string(pistes),
                      record.Standard.Text()));
}

} // namespace tamvik
