// A 64-bit FNV-1a hash of bytes as they come: what a file held when it was written, to tell
// later that the file read back is still that one.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamvik {

struct Content_hash {
    uint64_t Value = 14695981039346656037ull;
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            Value ^= static_cast<unsigned char>(c);
            Value *= 1099511628211ull;
        }
    }
};

} // namespace tamvik
