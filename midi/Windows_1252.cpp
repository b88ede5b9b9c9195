/*
 * Converts Windows-1252 bytes to UTF-8 one at a time: the table gives the code points of bytes
 * 0x80 to 0x9F, and Append_utf8 writes each code point as one to three bytes.
 */
#include "midi/Windows_1252.h"

#include <cstdint>

namespace tamvik {

namespace {

// Code points of the bytes 0x80 to 0x9F; the other bytes are their own code point.
constexpr char16_t Range_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each trailing byte carries six bits and the lead byte the rest: 0x20AC, from byte 0x80, becomes
// 0xE2 0x82 0xAC.
void Append_utf8(std::string &out, char16_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string Windows_1252_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Plain char may be signed; without the cast, byte 0x80 could be negative and miss the
        // table.
        const auto b = static_cast<uint8_t>(c);
        Append_utf8(out, b >= 0x80 && b <= 0x9F ? Range_80_9F[b - 0x80] : char16_t(b));
    }
    return out;
}

} // namespace tamvik
