/*
 * Turns the settings' texts into numbers for the layout, choosing between the laser's and the
 * punch's fields and converting lengths along the roll into milliseconds.
 */
#include "layout/Layout_parameters.h"

#include "common/Numbers.h"

namespace tamvik {

void Lit_parametres(const Reglages &record, bool Recherche_en_cours, Layout_parameters &p) {
    const bool laser = record.Is_laser();
    const double vitesse = Leading_number(record.Vitcarton);
    // Millimetres along the roll as a duration; nothing to convert without a roll speed.
    auto en_ms = [vitesse](const std::string &mm) {
        // At a roll speed of 60, 6 mm gives 6 * 1000 / 60 = 100 ms.
        return vitesse != 0.0 ? Leading_number(mm) * 1000 / vitesse : 0.0;
    };
    p.Vitesse_carton = vitesse;
    p.Lg_pont_ms = en_ms(record.Lgponts);
    p.Pas_ponts_ms = en_ms(record.Dist_ponts);
    p.Poincon_ms = en_ms(record.L_poincon);
    p.Largeur_coupe = Leading_number(record.Ldecoupe);
    // The laser position is the cut's left edge, half a cut width before the axis.
    p.Axe_premiere_piste = laser ? Leading_number(record.Talon) - p.Largeur_coupe / 2
                                 : Leading_number(record.Talon);
    p.Ecart_pistes = Leading_number(record.Dist_notes);
    p.Seuil_dernier_morceau = laser ? Round_to_int32(p.Lg_pont_ms + 50) : 0;
    p.Origine_X = Leading_number(laser ? record.OrigineX : record.OrigineX_poin);
    p.Vitesse_F = Round_to_int32(Leading_number(laser ? record.VitesseF : record.VitesseF_poin));
    // During a search the caller's Fourchette_ms must survive, so it is left untouched.
    if (!Recherche_en_cours)
        p.Fourchette_ms = Round_to_int32(en_ms(record.Fourchette));
}

} // namespace tamvik
