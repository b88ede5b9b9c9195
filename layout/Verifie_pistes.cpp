#include "layout/Verifie_reglages.h"

#include "common/Numbers.h"
#include "layout/Layout_parameters.h"

#include <cmath>

namespace tamvik {

namespace {

// What the arithmetic of the positions may leave over a hole that just fits.
constexpr double Jeu = 1e-9;

// A track's holes across the roll, and the setting that makes them that wide.
struct Trou {
    double Gauche = 0, Droite = 0;
    std::string Reglages::*Largeur = &Reglages::Ldecoupe;
};

// The laser cuts from the track's X its cut width to the right; the punch, Ldecoupe wide,
// is centred on the track's axis.
Trou Trou_de_piste(int piste, const Layout_parameters &p, const Reglages_valeurs &v,
                   const Scale_record &scale) {
    const double x = Position_piste(piste, p, v, scale);
    if (!v.Laser)
        return {x - v.Ldecoupe / 2, x + v.Ldecoupe / 2, &Reglages::Ldecoupe};
    const bool basse = scale.Standard_KW && piste <= 3;
    return {x, x + Largeur_trou(piste, v, scale),
            basse ? &Reglages::BassesKW : &Reglages::Ldecoupe};
}

Reglage_refuse Refus(std::string message) {
    return {Code_generation::Reglage_hors_limites, std::move(message)};
}

std::string Mm(double x) {
    return Coordinate_text(x) + " mm";
}

} // namespace

std::optional<Reglage_refuse> Verifie_pistes(const Reglages &record, const Scale_record &scale,
                                             const Reglages_valeurs &v) {
    Layout_parameters p;
    Lit_parametres(v, true, p);
    const int pistes = Track_count(scale, v);
    auto numero = [](int piste) { return std::to_string(piste + 1); };
    for (int t = 0; t < pistes; ++t) {
        const Trou trou = Trou_de_piste(t, p, v, scale);
        if (trou.Gauche < -Jeu)
            return Refus("The holes of track " + numero(t) + " would start at X " +
                         Mm(trou.Gauche) +
                         ", before the roll's border: " + Setting_named(record, &Reglages::Talon) +
                         " must be at least half " + Setting_named(record, trou.Largeur));
        if (t + 1 == pistes)
            break;
        const Trou suivant = Trou_de_piste(t + 1, p, v, scale);
        if (trou.Droite > suivant.Gauche + Jeu) {
            std::string larges = Setting_named(record, trou.Largeur);
            larges += suivant.Largeur != trou.Largeur
                          ? " and " + Setting_named(record, suivant.Largeur) + " are"
                          : std::string(" is");
            return Refus("The holes of tracks " + numero(t) + " and " + numero(t + 1) +
                         " would overlap (track " + numero(t) + " is cut up to X " +
                         Mm(trou.Droite) + ", track " + numero(t + 1) + " from X " +
                         Mm(suivant.Gauche) + "): " + larges + " too wide for " +
                         Setting_named(record, &Reglages::Dist_notes));
        }
    }
    const double largeur = Roll_width(scale);
    if (pistes == 0 || !(largeur > 0))
        return std::nullopt; // no width known: nothing to hold the tracks against
    // The tracks follow each other across the roll: the last one reaches furthest.
    const Trou dernier = Trou_de_piste(pistes - 1, p, v, scale);
    if (dernier.Droite <= largeur + Jeu)
        return std::nullopt;
    return Refus("The holes of track " + numero(pistes - 1) + " would end at X " +
                 Mm(dernier.Droite) + ", beyond the roll's width of " +
                 Mm(std::round(largeur * 100) / 100) + ": with " +
                 Setting_named(record, &Reglages::Talon) + " and " +
                 Setting_named(record, &Reglages::Dist_notes) + ", the " + std::to_string(pistes) +
                 " tracks of the scale " + record.Standard + " do not fit on the roll");
}

} // namespace tamvik
