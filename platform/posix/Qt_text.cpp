/*
 * Converts between UTF-8 and UTF-16 around one strict decoder, Decode_one, which tells a broken
 * sequence from one that merely ends too early. The stream decoder holds an unfinished sequence in
 * Pending_ until the next piece arrives, and Started_ limits the dropping of a byte-order mark to
 * the first code point. From_utf8 runs over the same class but settles each sequence beforehand,
 * so nothing stays pending. To_utf8 goes the other way, joining surrogate pairs first.
 */
#include "platform/posix/Qt_text.h"

namespace tamvik {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Unfinished means that the bytes so far fit and only the end of the input stopped the decoding.
enum class Outcome { Ok, Malformed, Unfinished };

// Length is set only with Ok; for the other outcomes the caller decides how far to move on.
struct Decoded {
    Outcome Result;
    char32_t Code_point = 0;
    std::size_t Length = 0;
};

bool Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The sequence starting at `at`: a code point, malformed, or cut short by the end.
Decoded Decode_one(std::string_view bytes, std::size_t at) {
    // The caller guarantees that `at` lies inside `bytes`.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {Outcome::Ok, lead, 1};
    std::size_t length;
    char32_t value;
    char32_t smallest;
    // `smallest` is the lowest value that needs this length; it exposes overlong forms once the
    // value is complete.
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {Outcome::Malformed};
    }
    // Bytes are checked in order, so E2 41 is malformed at once, while E2 82 at the end is
    // unfinished.
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size())
            return {Outcome::Unfinished};
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!Continuation(byte))
            return {Outcome::Malformed};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0), values past the Unicode range and encoded
    // surrogates (ED A0 80 would give 0xD800).
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
        return {Outcome::Malformed};
    return {Outcome::Ok, value, length};
}

void Append(char32_t code_point, std::u16string &out) {
    if (code_point < 0x10000) {
        out += static_cast<char16_t>(code_point);
    } else {
        // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
        code_point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code_point >> 10));
        out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    }
}

} // namespace

void Utf8_stream_decoder::Emit(char32_t code_point, std::u16string &out) {
    // A replacement character counts as the start too, so a mark after it is kept as text.
    const bool first = !Started_;
    Started_ = true;
    if (!(first && code_point == 0xFEFF))
        Append(code_point, out);
}

void Utf8_stream_decoder::Feed(std::string_view bytes, std::u16string &out) {
    std::size_t at = 0;
    if (!Pending_.empty()) {
        // The cut sequence is completed from this piece; when it proves malformed, one
        // byte of this piece goes with it.
        const std::size_t held = Pending_.size();
        // Pending_ holds at most three bytes, as a sequence has no more than four, so `4 - held`
        // stays positive.
        std::string joined = Pending_ + std::string(bytes.substr(0, 4 - held));
        const Decoded first = Decode_one(joined, 0);
        if (first.Result == Outcome::Unfinished) {
            // Still unfinished means fewer than four bytes joined, so this piece was used up
            // whole.
            Pending_ = joined;
            return;
        }
        Pending_.clear();
        if (first.Result == Outcome::Malformed) {
            Emit(Replacement, out);
            at = 1;
        } else {
            Emit(first.Code_point, out);
            // Only the bytes taken from this piece are skipped: with E2 held and 82 AC 41 fed, 3 -
            // 1 = 2 leads to the 41. The held bytes alone were unfinished, so the length exceeds
            // `held`.
            at = first.Length - held;
        }
    }
    while (at < bytes.size()) {
        const Decoded next = Decode_one(bytes, at);
        if (next.Result == Outcome::Unfinished) {
            Pending_ = std::string(bytes.substr(at));
            return;
        }
        if (next.Result == Outcome::Malformed) {
            Emit(Replacement, out);
            ++at;
        } else {
            Emit(next.Code_point, out);
            at += next.Length;
        }
    }
}

std::u16string From_utf8(std::string_view bytes) {
    std::u16string out;
    Utf8_stream_decoder decoder;
    std::size_t at = 0;
    // Fed a sequence at a time so that one cut short by the end is malformed, byte by byte.
    while (at < bytes.size()) {
        const Decoded next = Decode_one(bytes, at);
        // After an error only one byte is passed over: E2 82 at the end gives two U+FFFD, one for
        // each byte.
        const std::size_t length = next.Result == Outcome::Ok ? next.Length : 1;
        if (next.Result == Outcome::Ok)
            decoder.Feed(bytes.substr(at, length), out);
        else
            decoder.Feed("\xEF\xBF\xBD", out);
        at += length;
    }
    return out;
}

std::string To_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // The inverse of Append: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of `i` skips the low half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            out += '?';
            continue;
        }
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // U+00E9 becomes C3 A9; the longer forms split off six bits at a time in the same way.
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (unit >> 18));
            out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

} // namespace tamvik
