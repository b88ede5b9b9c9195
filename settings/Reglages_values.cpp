#include "settings/Reglages_values.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "settings/Settings_table.h"

#include <algorithm>

namespace tamvik {

Reglages_values Read_values(const Reglages &r) {
    Reglages_values v;
    for (const Setting_row &setting : Settings_table()) {
        const Setting_value &field = r.*setting.Champ;
        const Lecture_valeur &lu = setting.Lu;
        const double number = std::clamp(field.Number_text(), lu.Min, lu.Max);
        if (lu.Number_text)
            v.*lu.Number_text = number;
        else if (lu.Entier)
            v.*lu.Entier = Round_to_int32(number);
        else if (lu.Vrai)
            v.*lu.Vrai = !lu.Vrai_si      ? field.Number_text() == 1
                         : lu.Toute_casse ? Same_ignoring_case(field.Texte(), lu.Vrai_si)
                                          : field.Texte() == lu.Vrai_si;
    }
    return v;
}

bool Same_setting(std::string_view key, std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (key == Setting_of(&Reglages::Type_machine).Cle)
        return Known_machine_type(a) && Type_machine_laser(a) == Type_machine_laser(b) &&
               Known_machine_type(b);
    double x = 0, y = 0;
    return Setting_number(a, x) && Setting_number(b, y) && x == y;
}

std::string Laser_power_text(const Reglages &record) {
    return Coordinate_text(std::clamp(record.Laser_power.Number_text(), 0.0, Laser_power_max));
}

} // namespace tamvik
