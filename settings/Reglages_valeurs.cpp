/*
 * Turns the settings texts into numbers in one pass that keeps no state and leaves the record
 * unchanged. Numbers go over as read, except the transposition and the repeat gap, which are held
 * within limits here. The laser power is limited only where its text for the machine is made.
 */
#include "settings/Reglages_valeurs.h"

#include "common/Numbers.h"

#include <algorithm>

namespace tamvik {

Reglages_valeurs Lit_valeurs(const Reglages &r) {
    Reglages_valeurs v;
    v.Laser = r.Is_laser();
    v.AdressePort = Leading_number(r.AdressePort);
    v.VitesseF = Leading_number(r.VitesseF);
    v.OrigineX = Leading_number(r.OrigineX);
    v.VitesseF_poin = Leading_number(r.VitesseF_poin);
    v.OrigineX_poin = Leading_number(r.OrigineX_poin);
    // Not limited here, unlike in Laser_power_text: a text of "1200" stays 1200 in this field.
    v.Laser_power = Leading_number(r.Laser_power);
    v.Lgponts = Leading_number(r.Lgponts);
    v.Dist_ponts = Leading_number(r.Dist_ponts);
    v.Fourchette = Leading_number(r.Fourchette);
    v.L_poincon = Leading_number(r.L_poincon);
    // Only a value of exactly 1 sets a flag: "1" does, "0", "2" and "1.5" do not.
    v.Gen_entete = Leading_number(r.Gen_entete) == 1;
    v.Vitcarton = Leading_number(r.Vitcarton);
    v.Ldecoupe = Leading_number(r.Ldecoupe);
    v.Dist_notes = Leading_number(r.Dist_notes);
    v.Talon = Leading_number(r.Talon);
    v.BassesKW = Leading_number(r.BassesKW);
    v.duree_trou_poincon = Leading_number(r.duree_trou_poincon);
    v.duree_metre_laser = Leading_number(r.duree_metre_laser);
    v.nb_notes = Leading_number(r.nb_notes);
    v.longueur_pli = Leading_number(r.longueur_pli);
    // A shift beyond the MIDI range moves every note off any scale; larger ones change nothing.
    v.Transposition = Round_to_int32(std::clamp(Leading_number(r.Transposition), -127.0, 127.0));
    v.Sans_percussions = Leading_number(r.Sans_percussions) == 1;
    v.Merge_overlaps = Leading_number(r.Merge_overlaps) == 1;
    v.Min_gap = std::clamp(Leading_number(r.Min_gap), 0.0, Min_gap_max);
    v.Shortest_order = r.Cutting_order == "shortest";
    return v;
}

std::string Laser_power_text(const Reglages &record) {
    // "1200" is held to 1000, and a text without a number reads 0.
    return Coordinate_text(std::clamp(Leading_number(record.Laser_power), 0.0, Puissance_laser_max));
}

} // namespace tamvik
