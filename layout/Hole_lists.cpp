/*
 * Writes list records as lines of space-separated fixed-width fields, and reduces computed times
 * to the value such a field can hold.
 */
#include "layout/Hole_lists.h"

#include "common/Numbers.h"

namespace tamvik {

int32_t Field_value(double value, int width) {
    // Rounding comes before the digits are cut: with width 7, 12345678.4 becomes 12345678, then
    // 2345678.
    return Whole_field_value(Round_to_int64(value), width);
}

static std::string Three_fields(int64_t first, int first_width, int64_t second, int second_width,
                                int64_t third) {
    return Fixed_digits(first, first_width) + " " + Fixed_digits(second, second_width) + " " +
           Fixed_digits(third, 7);
}

std::string Text_of(const Play_event &item) {
    // The last field is a word here, so Three_fields does not fit.
    return Fixed_digits(item.Time, 7) + " " + Fixed_digits(item.Note, 3) +
           (item.Note_on ? " NOTE" : " NOOF");
}

std::string Text_of(const Note_record &item) {
    return Three_fields(item.Start, 7, item.Note, 3, item.End);
}

std::string Text_of(const Hole_record &item) {
    return Three_fields(item.Start, 7, item.Piste, 3, item.End);
}

std::string Text_of(const Final_hole &item) {
    return Three_fields(item.Start, 7, item.Piste, 3, item.End) + (item.Band_start ? " 1" : " 0");
}

} // namespace tamvik
