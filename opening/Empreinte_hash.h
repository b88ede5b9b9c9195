// The hash the resume file keeps of what it vouches for: the MIDI file's bytes, the holes of
// the cutting order, and its own lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tamvik {

// FNV-1a, 64 bits: a change of any byte changes it.
struct Empreinte_hash {
    uint64_t Value = 14695981039346656037ULL;
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            Value ^= c;
            Value *= 1099511628211ULL;
        }
    }
    // Sixteen lower-case hexadecimal digits.
    std::string Text() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Value));
        return text;
    }
};

} // namespace tamvik
