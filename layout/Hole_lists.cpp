#include "layout/Hole_lists.h"

#include "common/Numbers.h"

#include <algorithm>

namespace tamvik {

int32_t Field_value(double value, int width) {
    static constexpr int64_t modulus[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const int64_t v = Round_to_int64(value);
    return static_cast<int32_t>(v < 0 ? 0 : v % modulus[std::clamp(width, 0, 7)]);
}

static std::string Three_fields(int64_t first, int first_width, int64_t second,
                                int second_width, int64_t third) {
    return Fixed_digits(first, first_width) + " " + Fixed_digits(second, second_width) + " " +
           Fixed_digits(third, 7);
}

std::string Text_of(const Play_event &item) {
    return Fixed_digits(item.Temps, 7) + " " + Fixed_digits(item.Note, 3) +
           (item.Note_on ? " NOTE" : " NOOF");
}

std::string Text_of(const Note_record &item) {
    return Three_fields(item.Debut, 7, item.Note, 3, item.Fin);
}

std::string Text_of(const Hole_record &item) {
    return Three_fields(item.Debut, 7, item.Piste, 3, item.Fin);
}

std::string Text_of(const Final_hole &item) {
    return Three_fields(item.Debut, 7, item.Piste, 3, item.Fin) +
           (item.Debut_bande ? " 1" : " 0");
}

} // namespace tamvik
