/*
 * Keeps the board's numbered settings in a map that one table drives: the constructor fills the
 * map from it, the listing prints in its order, and a store is refused for a number it lacks.
 * Store checks and normalizes a value before writing it, so a refused value changes nothing.
 */
#include "tools/fake-grbl/Grbl_settings.h"

#include "tools/fake-grbl/Grbl_codes.h"

#include <cmath>
#include <cstdio>

namespace tamvik::fake_grbl {

namespace {

// How Grbl stores and prints a setting.
enum class Kind { Flag, Integer, Decimal, Rpm };

struct Setting_row {
    int Number;
    double Default;
    Kind Type;
};

// Grbl 1.1's settings in "$$" order.
const Setting_row Settings_table[] = {
    {0, 10, Kind::Integer},     {1, 25, Kind::Integer},    {2, 0, Kind::Integer},
    {3, 0, Kind::Integer},      {4, 0, Kind::Flag},        {5, 0, Kind::Flag},
    {6, 0, Kind::Flag},         {10, 1, Kind::Integer},    {11, 0.010, Kind::Decimal},
    {12, 0.002, Kind::Decimal}, {13, 0, Kind::Flag},       {20, 0, Kind::Flag},
    {21, 0, Kind::Flag},        {22, 1, Kind::Flag},       {23, 0, Kind::Integer},
    {24, 25, Kind::Decimal},    {25, 500, Kind::Decimal},  {26, 250, Kind::Integer},
    {27, 1, Kind::Decimal},     {30, 1000, Kind::Rpm},     {31, 0, Kind::Rpm},
    {32, 0, Kind::Flag},        {100, 250, Kind::Decimal}, {101, 250, Kind::Decimal},
    {102, 250, Kind::Decimal},  {110, 500, Kind::Decimal}, {111, 500, Kind::Decimal},
    {112, 500, Kind::Decimal},  {120, 10, Kind::Decimal},  {121, 10, Kind::Decimal},
    {122, 10, Kind::Decimal},   {130, 200, Kind::Decimal}, {131, 200, Kind::Decimal},
    {132, 200, Kind::Decimal},
};

const Setting_row *Row(int number) {
    for (const Setting_row &row : Settings_table)
        if (row.Number == number)
            return &row;
    return nullptr;
}

constexpr double Max_step_rate_per_min = 30000.0 * 60.0; // Grbl's 30 kHz step limit

} // namespace

Grbl_settings::Grbl_settings() {
    for (const Setting_row &row : Settings_table)
        Values_[row.Number] = row.Default;
}

std::string Grbl_settings::Listing() const {
    std::string text;
    char line[48];
    for (const Setting_row &row : Settings_table) {
        const double value = Values_.at(row.Number);
        // Rpm values are stored unrounded but print without decimals, so 1000.6 is listed as 1001.
        if (row.Type == Kind::Decimal)
            std::snprintf(line, sizeof line, "$%d=%.3f\r\n", row.Number, value);
        else
            std::snprintf(line, sizeof line, "$%d=%.0f\r\n", row.Number, value);
        text += line;
    }
    return text;
}

// The sign is tested before the number is looked up, so a negative value for an unknown setting
// returns Negative_value.
int Grbl_settings::Store(int number, double value) {
    if (value < 0)
        return Negative_value;
    const Setting_row *row = Row(number);
    if (row == nullptr)
        return Invalid_statement;
    if (number >= 100 && number < 120) { // steps/mm and max rate: the step rate is bounded
        const int axis = number % 10;
        // The partner setting of the same axis: 110 for 100, 102 for 112. The row check above
        // guarantees it exists, so at() cannot throw. With 250 steps/mm, a max rate of 7200 gives
        // exactly 1,800,000 and passes; 7201 is refused.
        const double other = Values_.at(number < 110 ? 110 + axis : 100 + axis);
        if (value * other > Max_step_rate_per_min)
            return Max_step_rate_exceeded;
    }
    // Tested before truncation: 2.9 is refused, 3.7 is stored as 3.
    if (number == 0 && value < 3)
        return Step_pulse_min;
    // Flags truncate first, so 0.5 becomes 0 and 2 becomes 1; the two checks below rely on that
    // result.
    if (row->Type == Kind::Flag)
        value = std::trunc(value) != 0 ? 1 : 0;
    else if (row->Type == Kind::Integer)
        value = std::trunc(value);
    if (number == 20 && value != 0 && !Homing_enabled())
        return Soft_limit_error;
    if (number == 22 && value == 0)
        Values_[20] = 0; // soft limits need homing
    Values_[number] = value;
    return Status_ok;
}

bool Grbl_settings::Outside_travel(const double machine[3]) const {
    // The small tolerance keeps rounding error from tripping the limit at exactly full travel.
    return std::fabs(machine[1]) > Values_.at(131) + 1e-9;
}

} // namespace tamvik::fake_grbl
