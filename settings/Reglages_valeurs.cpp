/*
 * Turns the text settings into typed values by walking the settings table, and compares two texts
 * of one setting by meaning rather than spelling.
 */
#include "settings/Reglages_valeurs.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "settings/Settings_table.h"

#include <algorithm>

namespace tamvik {

Reglages_valeurs Lit_valeurs(const Reglages &r) {
    Reglages_valeurs v;
    for (const Setting_row &setting : Settings_table()) {
        const Setting_value &field = r.*setting.Champ;
        const Lecture_valeur &lu = setting.Lu;
        // Clamped before rounding, so a huge number cannot reach the integer conversion unless the
        // row's range allows it.
        const double number = std::clamp(field.Nombre(), lu.Min, lu.Max);
        if (lu.Nombre)
            v.*lu.Nombre = number;
        else if (lu.Entier)
            v.*lu.Entier = Round_to_int32(number);
        else if (lu.Vrai)
            v.*lu.Vrai = !lu.Vrai_si      ? field.Nombre() == 1
                         : lu.Toute_casse ? Same_ignoring_case(field.Texte(), lu.Vrai_si)
                                          : field.Texte() == lu.Vrai_si;
    }
    return v;
}

bool Meme_reglage(std::string_view key, std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // Any unknown word counts as not laser, so without the known-type checks a misspelt type would
    // equal Punch.
    if (key == Setting_of(&Reglages::Type_machine).Cle)
        return Type_machine_connu(a) && Type_machine_laser(a) == Type_machine_laser(b) &&
               Type_machine_connu(b);
    double x = 0, y = 0;
    return Nombre_reglage(a, x) && Nombre_reglage(b, y) && x == y;
}

std::string Laser_power_text(const Reglages &record) {
    return Coordinate_text(std::clamp(record.Laser_power.Nombre(), 0.0, Puissance_laser_max));
}

} // namespace tamvik
