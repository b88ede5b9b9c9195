/*
 * Turns the settings into the layout's working parameters: lengths along the roll become
 * milliseconds at the roll speed, the other lengths stay as they are.
 */
#include "layout/Layout_parameters.h"

#include "common/Numbers.h"

namespace tamvik {

void Read_parameters(const Reglages_values &v, bool Recherche_en_cours, Layout_parameters &p) {
    const double vitesse = v.Vitcarton;
    // Millimetres along the roll as a duration; nothing to convert without a roll speed.
    auto en_ms = [vitesse](double mm) { return vitesse != 0.0 ? Ms_on_roll(mm, vitesse) : 0.0; };
    p.Vitesse_carton = vitesse;
    p.Lg_pont_ms = en_ms(v.Lgponts);
    p.Pas_ponts_ms = en_ms(v.Dist_ponts);
    p.Poincon_ms = en_ms(v.L_poincon);
    p.Largeur_coupe = v.Ldecoupe;
    // With the laser the axis moves back by half the cut width: Talon 10 and Ldecoupe 4 give 8.
    p.Axe_premiere_piste = v.Laser ? v.Talon - p.Largeur_coupe / 2 : v.Talon;
    p.Ecart_pistes = v.Dist_notes;
    p.Seuil_dernier_morceau = v.Laser ? Round_to_int32(p.Lg_pont_ms + 50) : 0;
    p.Origine_X = v.Machine_origin();
    p.Vitesse_F = Round_to_int32(v.Machine_speed());
    // The width search sets Fourchette_ms itself before each trial, so a read during the search
    // must not overwrite it.
    if (!Recherche_en_cours)
        p.Fourchette_ms = Round_to_int32(en_ms(v.Fourchette));
}

} // namespace tamvik
