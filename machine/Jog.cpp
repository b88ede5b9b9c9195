#include "machine/Jog.h"

#include "common/Numbers.h"

#include <array>

namespace tamvik {

std::string Jog_line(char axis, double distance, double feed) {
    return "$J=G91" + std::string(1, axis) + Coordinate_text(distance) + "F" +
           Coordinate_text(feed);
}

char Override_byte(Override kind) {
    // In the order of the enum: Grbl 1.1's feed override bytes, then its spindle ones.
    static constexpr auto Bytes =
        std::to_array<unsigned char>({0x90, 0x91, 0x92, 0x93, 0x94, 0x99, 0x9A, 0x9B, 0x9C, 0x9D});
    static_assert(Bytes.size() == static_cast<size_t>(Override::Power_minus_1) + 1,
                  "a byte for every override");
    return static_cast<char>(Bytes[static_cast<size_t>(kind)]);
}

} // namespace tamvik
