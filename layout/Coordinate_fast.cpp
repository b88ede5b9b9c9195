#include "layout/Coordinate_fast.h"

#include "common/Numbers.h"

#include <charconv>
#include <cmath>

namespace tamvik {

void Append_coordinate(std::string &out, double value) {
    // The shortest text that reads back as the value: when it has at most 15 significant
    // digits it is also the value rounded to 15 digits, which Coordinate_text writes
    // (not so for subnormal values, whose precision is lower).
    char buf[400];
    if (std::isnormal(value)) {
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (res.ec == std::errc()) {
            const char *first = buf, *last = res.ptr;
            while (first < last && (*first == '-' || *first == '0' || *first == '.'))
                ++first;
            while (last > first && (last[-1] == '0' || last[-1] == '.'))
                --last;
            int digits = 0;
            for (const char *c = first; c < last; ++c)
                digits += *c != '.';
            if (digits <= 15) {
                out.append(buf, res.ptr);
                return;
            }
        }
    }
    out += Coordinate_text(value);
}

} // namespace tamvik
