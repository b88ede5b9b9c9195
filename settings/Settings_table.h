// Every setting as one row of one table: its field in the record, its key in the store and
// its default there, its initial value, its change rule and its row in the settings dialog,
// the rolls it shapes (a resume file keeps those), what the computations read of it and the
// range the checks hold it in. The record, the dialog, the store, the checks, the resume
// fingerprint and tamvik-cli all walk this table; a new setting is a row here and its use.
#pragma once

#include "settings/Form2.h"
#include "settings/Reglages_values.h"

#include <array>
#include <limits>
#include <span>
#include <string_view>

namespace tamvik {

inline constexpr const char *Settings_section = "Startup";

// The machine or scale a dialog row is shown for, a check made for, or a roll shaped by.
enum class For { Aucun, All, Laser, Poincon, Kestrow };
bool Vaut_pour(For pour, bool laser, bool kestrow);

// How a stored value reaches the record at start-up.
enum class Key_loading {
    Aucun,         // never stored: the scale sets it
    Port,          // read on its own first (Load_port): its change opens the port
    Regle,         // through the dialog's change rule
    Machine_laser, // the laser's speed or origin: through the dialog while the machine is
                   // the laser, else directly into the record, after the punch's
    Punch_machine, // the punch's: the same, the other way round
    Checkbox,      // a whole number; the check box is ticked when it is 1, else unticked
    Direct,        // into the record: no dialog input edits it
    Dimensions,    // a scale dimension: the applied scale is applied, then its dimensions
                   // load under its keys (Built_in_scales)
};

// What is written at shutdown.
enum class Save_key {
    Aucune,     // never stored
    Champ,      // the record field as held
    Saisie,     // the dialog's input (the optimising width: the search may hold it back)
    Entier,     // "1" when the field reads 1, else "0"
    Dimensions, // the dimensions under the keys of the applied scale, at the first of them
};

// What a change of a setting's input does (Form2).
enum class Regle_change {
    Directe,     // no input: written into the record as it is
    Texte,       // record <- text
    Machine,     // record <- text; the speed and origin inputs show that machine's fields
    Par_machine, // the laser's field or the punch's (same input), by the machine type shown
    Plafond,     // a number above the check's maximum puts that maximum in the input first;
                 // record <- input
    Largeur,     // record <- text, except while the width search runs; its own hook
    Case,        // a check box: "1" ticked, "0" not
    Nom_gamme,   // record <- text, no generation: a scale applies when picked
};

enum class Groupe_dialogue { Aucun, Machine, Gcode, Carton };
enum class Sorte_saisie { Champ, Liste, Case };

// A setting's row in the settings dialog: caption, input and unit.
struct Ligne_dialogue {
    Groupe_dialogue Groupe = Groupe_dialogue::Aucun; // Aucun: not in the dialog
    int Place = 0;                                   // top to bottom within the group
    Sorte_saisie Sorte = Sorte_saisie::Champ;
    const char *Libelle = nullptr;         // caption (Tr_noop)
    const char *Libelle_poincon = nullptr; // the caption while the punch is chosen, if another
    const char *Unite = "";                // (Tr_noop)
    const char *Bulle = "";                // tooltip (Tr_noop)
    For Montre = For::All;
    // The texts a list offers (tamvik-cli's --order takes the cutting order's): stored as
    // they are, never translated.
    std::array<const char *, 2> Entrees{};
};

// What the computations read of a setting (Reglages_values): one of the three.
struct Lecture_valeur {
    double Reglages_values::*Number_text = nullptr; // the leading number, held within Min..Max
    int Reglages_values::*Entier = nullptr;         // the same, rounded to a whole number
    bool Reglages_values::*Vrai = nullptr;          // the text Vrai_si; without one, the number 1
    const char *Vrai_si = nullptr;
    bool Toute_casse = false; // Vrai_si in any case
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
};

// The range a generation accepts a setting in (Check_settings).
struct Controle_plage {
    const char *Nom = nullptr; // as the refusals name it (Tr_noop)
    double Min = 0, Max = 0;
    const char *Unite = ""; // (Tr_noop)
    For When = For::Aucun;  // the machine or scale it is checked for; Aucun: never
    int Rang = 0;           // checked in this order: the first refused is said
};

struct Setting_row {
    Setting_value Reglages::*Champ;
    // Its name (the record field's) and key in the store and in resume files; a scale
    // dimension's plain key. nullptr: never stored.
    const char *Cle;
    const char *Initial;          // the record's value when the program starts
    const char *Defaut = nullptr; // the store's default; a scale dimension's is the scale's
    Key_loading Loading = Key_loading::Direct;
    Save_key Sauvegarde = Save_key::Champ;
    int Loading_rank = 0; // loading order; the rows stand in the saving order
    Regle_change Change = Regle_change::Directe;
    std::string Form2_inputs::*Saisie = nullptr; // the dialog's input of it
    Ligne_dialogue Ligne{};
    For Rouleau = For::All; // the rolls it shapes, which a resume file keeps it for
    Lecture_valeur Lu{};
    Controle_plage Verifie{};
};

// Every setting, in the order they are saved.
std::span<const Setting_row> Settings_table();

// The row of a field of the record.
const Setting_row &Setting_of(Setting_value Reglages::*field);

// The place of a row in the loading order, once the machine type is loaded: the machine
// not shown in the dialog loads its speed and origin after the shown one's.
int Loading_rank(const Setting_row &setting, bool laser);

} // namespace tamvik
