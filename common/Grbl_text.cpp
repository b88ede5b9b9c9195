/*
 * Turns text into bytes that Grbl will not act on in mid-stream. Without_realtime copies plain
 * bytes as they are and hands each byte of 0x80 and above to Sequence_utf8, whose code point
 * Base_letter maps to one ASCII character through two tables. A replaced sequence or stray byte
 * gives one character, so the result is never longer than the input.
 */
#include "common/Grbl_text.h"

#include <cstdint>

namespace tamvik {

namespace {

// Base letters of U+00C0..U+017F; "_" where the character is not an accented letter.
constexpr std::string_view Latin1_letters =
    "AAAAAA_CEEEEIIII_NOOOOO_OUUUUY__aaaaaa_ceeeeiiii_nooooo_ouuuuy_y";
constexpr std::string_view Extended_latin_letters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi__JjKk_LlLlLlLlLlNnNnNn___"
    "OoOoOo__RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz_";
static_assert(Latin1_letters.size() == 0x100 - 0xC0);
static_assert(Extended_latin_letters.size() == 0x180 - 0x100);

char Base_letter(uint32_t code) {
    if (code >= 0xC0 && code < 0x100)
        return Latin1_letters[code - 0xC0];
    if (code >= 0x100 && code < 0x180)
        return Extended_latin_letters[code - 0x100];
    return '_';
}

// Length of the UTF-8 sequence that starts at text[i] and its code point; 0 when the
// bytes there are not a well-formed sequence.
size_t Sequence_utf8(std::string_view text, size_t i, uint32_t &code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A lead of 0xF5 and above falls into the three-byte case above, so it is refused here by its
    // value.
    if (lead >= 0xF5 || length == 0 || i + length > text.size())
        return 0;
    // For the bytes C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9, which the table maps to
    // "e".
    code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    return length;
}

} // namespace

bool Is_realtime_byte(unsigned char c) {
    return c == '!' || c == '~' || c == '?' || c == 0x18 || c >= 0x80;
}

std::string Without_realtime(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!Is_realtime_byte(c)) {
            out += text[i++];
            continue;
        }
        uint32_t code = 0;
        const size_t length = c >= 0x80 ? Sequence_utf8(text, i, code) : 0;
        out += length ? Base_letter(code) : '_';
        // A malformed byte moves on by one only, so a good sequence right after it is still read.
        i += length ? length : 1;
    }
    return out;
}

} // namespace tamvik
