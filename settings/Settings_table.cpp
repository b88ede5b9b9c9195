#include "settings/Settings_table.h"

#include "common/Translation.h"
#include "settings/Built_in_scales.h"
#include "settings/Value_range.h"

#include <iterator>

namespace tamvik {

namespace {

using C = Key_loading;
using S = Save_key;
using R = Regle_change;
using G = Groupe_dialogue;
using V = Reglages_values;

// clang-format off
constexpr Setting_row Table[] = {
    {.Champ = &Reglages::AdressePort, .Cle = "Port", .Initial = "3", .Defaut = "3",
     .Loading = C::Port, .Loading_rank = 0, .Rouleau = For::Aucun,
     .Lu = {.Number_text = &V::AdressePort}},
    {.Champ = &Reglages::Type_machine, .Cle = "Type_machine", .Initial = "Laser", .Defaut = "Laser",
     .Loading = C::Regle, .Loading_rank = 1, .Change = R::Machine,
     .Saisie = &Form2_inputs::Type_machine,
     .Ligne = {.Groupe = G::Machine, .Place = 1, .Sorte = Sorte_saisie::Liste,
               .Libelle = Tr_noop("Perforator system"), .Bulle = Tr_noop("Type of the machine"),
               .Entrees = {"Laser", "Punch"}},
     .Lu = {.Vrai = &V::Laser, .Vrai_si = "Laser", .Toute_casse = true}},
    {.Champ = &Reglages::VitesseF, .Cle = "VitesseF", .Initial = "955", .Defaut = "800",
     .Loading = C::Machine_laser, .Loading_rank = 2, .Change = R::Par_machine,
     .Saisie = &Form2_inputs::VitesseF,
     .Ligne = {.Groupe = G::Machine, .Place = 2, .Libelle = Tr_noop("Cutting speed  F="),
               .Libelle_poincon = Tr_noop("Move speed  F="),
               // TRANSLATORS: a unit, millimetres per minute
               .Unite = Tr_noop("mm/min"),
               .Bulle = Tr_noop("Cutting speed for laser or speed between hole for punch")},
     .Rouleau = For::Laser, .Lu = {.Number_text = &V::VitesseF},
     .Verifie = {Tr_noop("cutting speed"), 1, 100000, Tr_noop("mm/min"), For::Laser, 2}},
    {.Champ = &Reglages::OrigineX, .Cle = "OrigineX", .Initial = "15", .Defaut = "5",
     .Loading = C::Machine_laser, .Loading_rank = 3, .Change = R::Par_machine,
     .Saisie = &Form2_inputs::OrigineX,
     .Ligne = {.Groupe = G::Machine, .Place = 3, .Libelle = Tr_noop("Homing point to roll border"),
               // TRANSLATORS: a unit, millimetres
               .Unite = Tr_noop("mm"),
               .Bulle = Tr_noop("Distance between homing point and X origin")},
     .Rouleau = For::Laser, .Lu = {.Number_text = &V::OrigineX},
     .Verifie = {Tr_noop("homing point to roll border"), 0, 2000, Tr_noop("mm"), For::Laser, 3}},
    {.Champ = &Reglages::VitesseF_poin, .Cle = "VitesseF_poin", .Initial = "955", .Defaut = "8000",
     .Loading = C::Punch_machine, .Loading_rank = 2, .Change = R::Par_machine,
     .Saisie = &Form2_inputs::VitesseF, .Rouleau = For::Poincon,
     .Lu = {.Number_text = &V::VitesseF_poin},
     .Verifie = {Tr_noop("move speed"), 1, 100000, Tr_noop("mm/min"), For::Poincon, 4}},
    {.Champ = &Reglages::OrigineX_poin, .Cle = "OrigineX_poin", .Initial = "15", .Defaut = "10.5",
     .Loading = C::Punch_machine, .Loading_rank = 3, .Change = R::Par_machine,
     .Saisie = &Form2_inputs::OrigineX, .Rouleau = For::Poincon,
     .Lu = {.Number_text = &V::OrigineX_poin},
     .Verifie = {Tr_noop("homing point to roll border"), 0, 2000, Tr_noop("mm"), For::Poincon, 5}},
    {.Champ = &Reglages::Lgponts, .Cle = "Lgponts", .Initial = "1.5", .Defaut = "1.5",
     .Loading = C::Regle, .Loading_rank = 7, .Change = R::Texte,
     .Saisie = &Form2_inputs::Lgponts,
     .Ligne = {.Groupe = G::Carton, .Place = 7, .Libelle = Tr_noop("Bridges length"),
               .Unite = Tr_noop("mm"), .Bulle = Tr_noop("Length of material left for a bridge")},
     .Lu = {.Number_text = &V::Lgponts},
     .Verifie = {Tr_noop("bridges length"), 0, 100, Tr_noop("mm"), For::All, 7}},
    {.Champ = &Reglages::Dist_ponts, .Cle = "Dist_ponts", .Initial = "15", .Defaut = "15",
     .Loading = C::Regle, .Loading_rank = 8, .Change = R::Texte,
     .Saisie = &Form2_inputs::Dist_ponts,
     .Ligne = {.Groupe = G::Carton, .Place = 8, .Libelle = Tr_noop("Bridges spacing"),
               .Unite = Tr_noop("mm"), .Bulle = Tr_noop("Distance between bridges"),
               .Montre = For::Laser},
     .Lu = {.Number_text = &V::Dist_ponts},
     .Verifie = {Tr_noop("bridges spacing"), 1, 1000, Tr_noop("mm"), For::Laser, 8}},
    {.Champ = &Reglages::Fourchette, .Cle = "Fourchette", .Initial = "7", .Defaut = "7",
     .Loading = C::Regle, .Sauvegarde = S::Saisie, .Loading_rank = 9, .Change = R::Largeur,
     .Saisie = &Form2_inputs::Fourchette,
     .Ligne = {.Groupe = G::Gcode, .Place = 1, .Libelle = Tr_noop("Travel optimizing width"),
               .Unite = Tr_noop("mm"),
               .Bulle = Tr_noop("Collecting holes width for travel optimization")},
     .Lu = {.Number_text = &V::Fourchette},
     .Verifie = {Tr_noop("travel optimizing width"), 0, 10000, Tr_noop("mm"), For::All, 10}},
    {.Champ = &Reglages::Laser_mode, .Cle = "Laser_mode", .Initial = "M3", .Defaut = "M3",
     .Loading = C::Regle, .Loading_rank = 10, .Change = R::Texte,
     .Saisie = &Form2_inputs::Laser_mode,
     .Ligne = {.Groupe = G::Machine, .Place = 4, .Sorte = Sorte_saisie::Liste,
               .Libelle = Tr_noop("Laser power control mode"),
               .Bulle = Tr_noop("Laser control mode : M3 = Constant power - M4 = Adaptative power"),
               .Montre = For::Laser, .Entrees = {"M3", "M4"}},
     .Rouleau = For::Laser},
    {.Champ = &Reglages::L_poincon, .Cle = "L_poincon", .Initial = "3", .Defaut = "3",
     .Loading = C::Regle, .Loading_rank = 11, .Change = R::Texte,
     .Saisie = &Form2_inputs::L_poincon,
     .Ligne = {.Groupe = G::Machine, .Place = 4, .Libelle = Tr_noop("Punch size in Y direction"),
               .Unite = Tr_noop("mm"), .Bulle = Tr_noop("Length of the punch"),
               .Montre = For::Poincon},
     .Rouleau = For::Poincon, .Lu = {.Number_text = &V::L_poincon},
     .Verifie = {Tr_noop("punch size in Y direction"), 0.1, 50, Tr_noop("mm"), For::Poincon, 9}},
    {.Champ = &Reglages::Gen_entete, .Cle = "Gen_entete", .Initial = "1", .Defaut = "1",
     .Loading = C::Checkbox, .Sauvegarde = S::Entier, .Loading_rank = 12,
     .Change = R::Case,
     .Ligne = {.Groupe = G::Gcode, .Place = 2, .Sorte = Sorte_saisie::Case,
               .Libelle = Tr_noop("Generate homing header"),
               .Bulle = Tr_noop("Including of homing header in Gcode file")},
     .Lu = {.Vrai = &V::Gen_entete}},
    {.Champ = &Reglages::Standard, .Cle = "Standard", .Initial = Varnel_name, .Defaut = Varnel_name,
     .Loading = C::Regle, .Loading_rank = 13, .Change = R::Nom_gamme,
     .Saisie = &Form2_inputs::Standard,
     .Ligne = {.Groupe = G::Carton, .Place = 1, .Sorte = Sorte_saisie::Liste,
               // TRANSLATORS: the organ scale, the caption of its list in the settings
               .Libelle = Tr_noop("Standard"), .Bulle = Tr_noop("Punch standard")}},
    {.Champ = &Reglages::Laser_power, .Cle = "Laser_power", .Initial = "1000", .Defaut = "1000",
     .Loading = C::Regle, .Loading_rank = 6, .Change = R::Plafond,
     .Saisie = &Form2_inputs::Laser_power,
     .Ligne = {.Groupe = G::Machine, .Place = 5, .Libelle = Tr_noop("Laser maximum power"),
               .Unite = Tr_noop("(0-1000)"), .Bulle = Tr_noop("Laser power (0 up to 1000)"),
               .Montre = For::Laser},
     .Rouleau = For::Laser, .Lu = {.Number_text = &V::Laser_power},
     .Verifie = {Tr_noop("laser maximum power"), 0, Laser_power_max, "", For::Laser, 6}},
    // The scale's dimensions: stored under the keys of the applied scale (Built_in_scales).
    {.Champ = &Reglages::Vitcarton, .Cle = "Vitcarton", .Initial = "60",
     .Loading = C::Dimensions, .Sauvegarde = S::Dimensions, .Loading_rank = 14,
     .Change = R::Texte, .Saisie = &Form2_inputs::Vitcarton,
     .Ligne = {.Groupe = G::Carton, .Place = 2, .Libelle = Tr_noop("Roll speed on the organ"),
               // TRANSLATORS: a unit, millimetres per second
               .Unite = Tr_noop("mm/s"), .Bulle = Tr_noop("Roll speed on the organ")},
     .Lu = {.Number_text = &V::Vitcarton},
     .Verifie = {Tr_noop("roll speed"), Vitcarton_range.Min, Vitcarton_range.Max, Tr_noop("mm/s"),
                 For::All, 1}},
    {.Champ = &Reglages::Ldecoupe, .Cle = "Ldecoupe", .Initial = "3",
     .Loading = C::Dimensions, .Sauvegarde = S::Dimensions, .Loading_rank = 14,
     .Change = R::Texte, .Saisie = &Form2_inputs::Ldecoupe,
     .Ligne = {.Groupe = G::Carton, .Place = 3, .Libelle = Tr_noop("Laser cuttings width"),
               .Libelle_poincon = Tr_noop("Hole size in X direction"), .Unite = Tr_noop("mm"),
               .Bulle = Tr_noop("X dimension holes size")},
     .Lu = {.Number_text = &V::Ldecoupe},
     .Verifie = {Tr_noop("hole size in X direction"), 0.1, 50, Tr_noop("mm"), For::All, 11}},
    {.Champ = &Reglages::Dist_notes, .Cle = "Dist_notes", .Initial = "4.2",
     .Loading = C::Dimensions, .Sauvegarde = S::Dimensions, .Loading_rank = 14,
     .Change = R::Texte, .Saisie = &Form2_inputs::Dist_notes,
     .Ligne = {.Groupe = G::Carton, .Place = 5, .Libelle = Tr_noop("Rows of notes axis spacing"),
               .Unite = Tr_noop("mm"), .Bulle = Tr_noop("Space between centers of rows")},
     .Lu = {.Number_text = &V::Dist_notes},
     .Verifie = {Tr_noop("rows of notes axis spacing"), Dist_notes_range.Min, Dist_notes_range.Max,
                 Tr_noop("mm"), For::All, 13}},
    {.Champ = &Reglages::Talon, .Cle = "Talon", .Initial = "6.3",
     .Loading = C::Dimensions, .Sauvegarde = S::Dimensions, .Loading_rank = 14,
     .Change = R::Texte, .Saisie = &Form2_inputs::Talon,
     .Ligne = {.Groupe = G::Carton, .Place = 6, .Libelle = Tr_noop("First note axis offset"),
               .Unite = Tr_noop("mm"),
               .Bulle = Tr_noop("Distance between axis of the first note and roll border")},
     .Lu = {.Number_text = &V::Talon},
     .Verifie = {Tr_noop("first note axis offset"), Talon_range.Min, Talon_range.Max, Tr_noop("mm"),
                 For::All, 14}},
    {.Champ = &Reglages::BassesKW, .Cle = "BassesKW", .Initial = "3",
     .Loading = C::Dimensions, .Sauvegarde = S::Dimensions, .Loading_rank = 14,
     .Change = R::Texte, .Saisie = &Form2_inputs::BassesKW,
     .Ligne = {.Groupe = G::Carton, .Place = 4, .Libelle = Tr_noop("Width of the 4 lower notes"),
               .Unite = Tr_noop("mm"),
               .Bulle = Tr_noop("X dimensions of lower notes on Kestrow standard"),
               .Montre = For::Kestrow},
     .Rouleau = For::Kestrow, .Lu = {.Number_text = &V::BassesKW},
     .Verifie = {Tr_noop("width of the 4 lower notes"), 0.1, 50, Tr_noop("mm"), For::Kestrow, 12}},
    {.Champ = &Reglages::duree_trou_poincon, .Cle = "duree_trou_poincon", .Initial = "999",
     .Defaut = "999", .Loading_rank = 15, .Rouleau = For::Aucun,
     .Lu = {.Number_text = &V::duree_trou_poincon}},
    {.Champ = &Reglages::duree_metre_laser, .Cle = "duree_metre_laser", .Initial = "999",
     .Defaut = "999", .Loading_rank = 16, .Rouleau = For::Aucun,
     .Lu = {.Number_text = &V::duree_metre_laser}},
    // A shift beyond the MIDI range moves every note off any scale; larger ones change nothing.
    {.Champ = &Reglages::Transposition, .Cle = "Transposition", .Initial = "0", .Defaut = "0",
     .Loading_rank = 17, .Lu = {.Entier = &V::Transposition, .Min = -127, .Max = 127}},
    {.Champ = &Reglages::Without_percussions, .Cle = "Sans_percussions", .Initial = "0", .Defaut = "0",
     .Sauvegarde = S::Entier, .Loading_rank = 18, .Lu = {.Vrai = &V::Without_percussions}},
    {.Champ = &Reglages::Merge_overlaps, .Cle = "Merge_overlaps", .Initial = "0", .Defaut = "0",
     .Sauvegarde = S::Entier, .Loading_rank = 19, .Lu = {.Vrai = &V::Merge_overlaps}},
    {.Champ = &Reglages::Min_gap, .Cle = "Min_gap", .Initial = "0", .Defaut = "0",
     .Loading_rank = 20, .Lu = {.Number_text = &V::Min_gap, .Min = 0, .Max = Min_gap_max}},
    {.Champ = &Reglages::Cutting_order, .Cle = "Cutting_order", .Initial = "bands",
     .Defaut = "bands", .Loading_rank = 21,
     .Ligne = {.Entrees = {"bands", "shortest"}},
     .Lu = {.Vrai = &V::Shortest_order, .Vrai_si = "shortest"}},
    // Set by the organ scale, never stored.
    {.Champ = &Reglages::nb_notes, .Cle = nullptr, .Initial = "29", .Loading = C::Aucun,
     .Sauvegarde = S::Aucune, .Rouleau = For::Aucun, .Lu = {.Number_text = &V::nb_notes}},
    {.Champ = &Reglages::longueur_pli, .Cle = nullptr, .Initial = "160", .Loading = C::Aucun,
     .Sauvegarde = S::Aucune, .Rouleau = For::Aucun, .Lu = {.Number_text = &V::longueur_pli}},
};
// clang-format on

// Every field of the record has its row.
static_assert(sizeof(Reglages) == std::size(Table) * sizeof(Setting_value));

} // namespace

bool Vaut_pour(For pour, bool laser, bool kestrow) {
    switch (pour) {
    case For::Aucun:
        return false;
    case For::All:
        return true;
    case For::Laser:
        return laser;
    case For::Poincon:
        return !laser;
    case For::Kestrow:
        return kestrow;
    }
    return false;
}

std::span<const Setting_row> Settings_table() {
    return Table;
}

const Setting_row &Setting_of(Setting_value Reglages::*field) {
    for (const Setting_row &setting : Table)
        if (setting.Champ == field)
            return setting;
    return Table[0]; // not reached: every field has its row
}

int Loading_rank(const Setting_row &setting, bool laser) {
    const bool other_machine = (setting.Loading == C::Machine_laser && !laser) ||
                               (setting.Loading == C::Punch_machine && laser);
    return setting.Loading_rank + (other_machine ? 2 : 0);
}

Reglages::Reglages() {
    for (const Setting_row &setting : Table)
        this->*setting.Champ = setting.Initial;
}

} // namespace tamvik
