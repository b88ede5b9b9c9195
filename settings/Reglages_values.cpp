/*
 * Reads the record's settings into plain numbers, whole numbers and flags as the table's rows
 * direct, and decides when two stored texts mean the same setting. A row fills at most one member,
 * the first of its targets that is set.
 */
#include "settings/Reglages_values.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "settings/Settings_table.h"

#include <algorithm>

namespace tamvik {

Reglages_values Read_values(const Reglages &r) {
    Reglages_values v;
    for (const Setting_row &setting : Settings_table()) {
        const Setting_value &field = r.*setting.Field;
        const Value_reading &reading = setting.Reading;
        const double number = std::clamp(field.Number(), reading.Min, reading.Max);
        if (reading.Number)
            v.*reading.Number = number;
        else if (reading.Whole_number)
            v.*reading.Whole_number = Round_to_int32(number);
        else if (reading.Flag)
            v.*reading.Flag = !reading.True_text ? field.Number() == 1
                              : reading.Any_case
                                  ? Same_ignoring_case(field.Text(), reading.True_text)
                                  : field.Text() == reading.True_text;
    }
    return v;
}

bool Same_setting(std::string_view key, std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (key == Setting_of(&Reglages::Type_machine).Key)
        return Known_machine_type(a) && Type_machine_laser(a) == Type_machine_laser(b) &&
               Known_machine_type(b);
    double x = 0, y = 0;
    // Both texts must read as numbers; otherwise the zeros set above would make two unreadable
    // texts look equal.
    return Setting_number(a, x) && Setting_number(b, y) && x == y;
}

std::string Laser_power_text(const Reglages &record) {
    return Coordinate_text(std::clamp(record.Laser_power.Number(), 0.0, Laser_power_max));
}

} // namespace tamvik
