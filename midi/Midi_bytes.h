// The numbers of a Standard MIDI File as bytes: variable-length quantities and big-endian
// numbers. Written by the scan's MIDI file and by the MIDI files the tests build.
#pragma once

#include <cstdint>
#include <vector>

namespace tamvik {

// Appends a number as a variable-length quantity (7 bits a byte, top bit = more follow).
inline void Put_variable_length(std::vector<uint8_t> &out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1)
        out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// Appends a big-endian number of `count` bytes.
inline void Put_big_endian(std::vector<uint8_t> &out, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace tamvik
