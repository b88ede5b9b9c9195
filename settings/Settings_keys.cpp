/*
 * Lists the stored settings in a constant table and works out when each row loads. The rows stand
 * in saving order, while loading goes by rank: Laser_power comes after Standard in the table but
 * has rank 6 against 13. A row's rank is fixed except for the speeds and origins, whose place
 * depends on the machine type.
 */
#include "settings/Settings_keys.h"

#include "settings/Built_in_scales.h"

namespace tamvik {

namespace {

using C = Chargement_cle;
using S = Sauvegarde_cle;

// The row of the dimensions has no key, default, field or rule, so code walking the table must
// look at its loading and saving kinds before using those pointers. Other rows without a rule,
// such as Port and Gen_entete, still have a field.
const Setting_key Keys[] = {
    {"Port", "3", &Reglages::AdressePort, nullptr, C::Port, S::Champ, 0},
    {"Type_machine", "Laser", &Reglages::Type_machine, &Form2::Type_machine_Change, C::Regle,
     S::Champ, 1},
    {"VitesseF", "800", &Reglages::VitesseF, &Form2::VitesseF_Change, C::Machine_laser, S::Champ,
     2},
    {"OrigineX", "5", &Reglages::OrigineX, &Form2::OrigineX_Change, C::Machine_laser, S::Champ, 3},
    {"VitesseF_poin", "8000", &Reglages::VitesseF_poin, &Form2::VitesseF_Change, C::Machine_poincon,
     S::Champ, 2},
    {"OrigineX_poin", "10.5", &Reglages::OrigineX_poin, &Form2::OrigineX_Change, C::Machine_poincon,
     S::Champ, 3},
    {"Lgponts", "1.5", &Reglages::Lgponts, &Form2::Lgponts_Change, C::Regle, S::Champ, 7},
    {"Dist_ponts", "15", &Reglages::Dist_ponts, &Form2::Dist_ponts_Change, C::Regle, S::Champ, 8},
    {"Fourchette", "7", &Reglages::Fourchette, &Form2::Fourchette_Change, C::Regle, S::Saisie, 9},
    {"Laser_mode", "M3", &Reglages::Laser_mode, &Form2::Laser_mode_Change, C::Regle, S::Champ, 10},
    {"L_poincon", "3", &Reglages::L_poincon, &Form2::L_poincon_Change, C::Regle, S::Champ, 11},
    {"Gen_entete", "1", &Reglages::Gen_entete, nullptr, C::Case_a_cocher, S::Entier, 12},
    {"Standard", Varnel_name, &Reglages::Standard, &Form2::Standard_Change, C::Regle, S::Champ, 13},
    {"Laser_power", "1000", &Reglages::Laser_power, &Form2::Laser_power_Change, C::Regle, S::Champ,
     6},
    {nullptr, nullptr, nullptr, nullptr, C::Dimensions, S::Dimensions, 14},
    {"duree_trou_poincon", "999", &Reglages::duree_trou_poincon, nullptr, C::Direct, S::Champ, 15},
    {"duree_metre_laser", "999", &Reglages::duree_metre_laser, nullptr, C::Direct, S::Champ, 16},
    {"Transposition", "0", &Reglages::Transposition, nullptr, C::Direct, S::Champ, 17},
    {"Sans_percussions", "0", &Reglages::Sans_percussions, nullptr, C::Direct, S::Entier, 18},
    {"Merge_overlaps", "0", &Reglages::Merge_overlaps, nullptr, C::Direct, S::Entier, 19},
    {"Min_gap", "0", &Reglages::Min_gap, nullptr, C::Direct, S::Champ, 20},
    {"Cutting_order", "bands", &Reglages::Cutting_order, nullptr, C::Direct, S::Champ, 21},
};

} // namespace

std::span<const Setting_key> Settings_keys() {
    return Keys;
}

int Rang_chargement(const Setting_key &key, bool laser) {
    const bool other_machine = (key.Chargement == C::Machine_laser && !laser) ||
                               (key.Chargement == C::Machine_poincon && laser);
    // With the laser, VitesseF and OrigineX keep 2 and 3 while the punch's pair moves to 4 and 5;
    // with the punch it is the reverse. Laser_power at 6 follows both pairs.
    return key.Rang_chargement + (other_machine ? 2 : 0);
}

} // namespace tamvik
