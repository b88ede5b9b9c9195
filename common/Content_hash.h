// A 64-bit FNV-1a hash of bytes as they come: a change of any byte changes it. What a file
// held when it was written, and what a resume file vouches for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tamvik {

struct Content_hash {
    uint64_t Value = 14695981039346656037ull;
    void Add(std::string_view bytes) {
        for (const unsigned char c : bytes) {
            Value ^= c;
            Value *= 1099511628211ull;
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
