/*
 * Reads the INI dialect of QSettings in two stages. The first cuts a file into raw text per
 * section, looking only at headers; the second turns one section's text into full keys and values
 * on request. Both walk the text with the same logical-line reader, so quotes, continued lines and
 * comments mean the same to each. Key names and values have separate escape rules. A value is
 * first unescaped, then interpreted for its "@" forms, and one with no text form is stored as an
 * empty optional rather than left out.
 */
#include "platform/posix/Ini_syntax.h"

#include "platform/posix/Qt_text.h"

#include <cstdint>
#include <vector>

namespace tamvik {

namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool Special(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}
bool Ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes a full UTF-16 unit, so a character beyond ASCII gives -1 instead of being cut down to a
// digit; callers holding a raw byte widen it as unsigned.
int Hex_digit(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One logical line from `at`: leading blanks and ';' comments skipped, a line running on
// inside quotes or after a backslash, ended by a ';' outside quotes. False at the end.
bool Read_line(std::string_view data, std::size_t &at, std::size_t &start, std::size_t &length,
               std::ptrdiff_t &equals) {
    bool in_quotes = false;
    // `equals` is a position in `data`, not in the line, and stays -1 when no unquoted '=' is met.
    equals = -1;
    start = at;
    while (start < data.size() && Space(data[start]))
        ++start;
    std::size_t i = start;
    while (i < data.size()) {
        const char c = data[i];
        if (!Special(c)) {
            ++i;
            continue;
        }
        ++i;
        if (c == '=') {
            // The first one splits the line; later ones belong to the value, as in "a=b=c".
            if (!in_quotes && equals == -1)
                equals = static_cast<std::ptrdiff_t>(i - 1);
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!in_quotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            // The character after the backslash is passed over unexamined, so an escaped quote
            // does not open or close quotes and an escaped line end continues the line; CR LF or
            // LF CR counts as one.
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size()) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            in_quotes = !in_quotes;
        } else if (i == start + 1) { // ';' opening a comment line
            while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < data.size() && Space(data[i]))
                ++i;
            start = i;
        } else if (!in_quotes) {
            // The ';' is left for the next call, which then sees it as a comment opening:
            // "a=1;b=2" gives "a=1" and the rest is skipped.
            --i;
            break;
        }
    }
    at = i;
    length = i - start;
    // The length is zero only at the end of the data: blanks and comments alone never make a line.
    return length > 0;
}

// QString::toUShort(&ok, 16) on a few characters: blanks around, an optional '+' and
// "0x", then hexadecimal digits only.
std::optional<char16_t> Hex_number(std::u16string_view text) {
    // The 0x80 test comes before the cast, since U+0120 cut to a byte would pass for a space.
    while (!text.empty() && text.front() < 0x80 && Ascii_space(static_cast<char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && text.back() < 0x80 && Ascii_space(static_cast<char>(text.back())))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char16_t c : text) {
        const int digit = Hex_digit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

// A key or section name as written: '\' for '/', %XX and %UXXXX for other characters.
void Append_unescaped_key(std::string_view raw, std::u16string &out) {
    // Decoding comes first, so an escape stands for a UTF-16 unit, not a byte: "%E9" becomes
    // U+00E9. The result is added to what `out` holds, which lets a caller put a section prefix
    // there.
    const std::u16string decoded = From_utf8(raw);
    std::size_t i = 0;
    while (i < decoded.size()) {
        const char16_t c = decoded[i];
        if (c == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != '%' || i == decoded.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        std::size_t first = i + 1;
        std::size_t digits = 2;
        if (decoded[first] == 'U')
            ++first, digits = 4;
        // Too few characters left, or bad digits below, keep the '%' as itself and the rest is
        // read normally: "a%4" stays "a%4".
        if (first + digits > decoded.size()) {
            out += u'%';
            ++i;
            continue;
        }
        const auto value = Hex_number(std::u16string_view(decoded).substr(first, digits));
        if (!value) {
            out += u'%';
            ++i;
            continue;
        }
        out += *value;
        i = first + digits;
    }
}

// `limit` marks the end of text fixed by an escape or a closing quote; blanks before it stay.
void Chop_trailing_blanks(std::u16string &text, std::size_t limit) {
    while (text.size() > limit && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
}

int Octal_digit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The value after '=': quotes, backslash escapes, and unquoted commas making a list.
// Returns true for a list (in `list`), else the text is in `text`.
bool Unescape_value(std::string_view raw, std::u16string &text, std::vector<std::u16string> &list) {
    static constexpr char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool is_list = false;
    // `in_quotes` is the state at the current character; `quoted` remembers that the current item
    // had quotes, which turns off trimming for it.
    bool in_quotes = false;
    bool quoted = false;
    bool at_end = false; // a value ending inside an escape keeps its trailing blanks
    Utf8_stream_decoder decoder;
    std::size_t i = 0;
    auto skip_blanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skip_blanks();
    std::size_t chop_limit = text.size();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= raw.size()) {
                at_end = true;
                break;
            }
            const char escaped = raw[i++];
            bool simple = false;
            for (const auto &escape : escapes) {
                if (escaped == escape[0]) {
                    text += static_cast<char16_t>(escape[1]);
                    simple = true;
                    break;
                }
            }
            if (simple) {
            } else if (escaped == 'x') {
                if (i >= raw.size()) {
                    at_end = true;
                    break;
                }
                // Digits run on without limit, the value wrapping at 16 bits; "\x" with
                // no digit is dropped.
                if (Hex_digit(static_cast<unsigned char>(raw[i])) >= 0) {
                    char16_t value = 0;
                    while (i < raw.size() && Hex_digit(static_cast<unsigned char>(raw[i])) >= 0)
                        value = static_cast<char16_t>(
                            value * 16 + Hex_digit(static_cast<unsigned char>(raw[i++])));
                    text += value;
                }
            } else if (Octal_digit(escaped) >= 0) {
                // "\101" gives 65: 1, then 1 * 8 + 0 = 8, then 8 * 8 + 1.
                auto value = static_cast<char16_t>(Octal_digit(escaped));
                while (i < raw.size() && Octal_digit(raw[i]) >= 0)
                    value = static_cast<char16_t>(value * 8 + Octal_digit(raw[i++]));
                text += value;
            } else if ((escaped == '\n' || escaped == '\r') && i < raw.size() &&
                       (raw[i] == '\n' || raw[i] == '\r') && raw[i] != escaped) {
                ++i; // a line continued after "\" and CR LF
            }
            // Any other escaped character is dropped; what an escape gave keeps its blanks.
            chop_limit = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            in_quotes = !in_quotes;
            if (!in_quotes) {
                skip_blanks();
                chop_limit = text.size();
            }
            continue;
        }
        if (c == ',' && !in_quotes) {
            // `a , "b "` gives the items "a" and "b ": the first is trimmed, the quoted one keeps
            // its blank.
            if (!quoted)
                Chop_trailing_blanks(text, chop_limit);
            if (!is_list) {
                is_list = true;
                list.clear();
            }
            list.push_back(text);
            text.clear();
            quoted = false;
            ++i;
            skip_blanks();
            chop_limit = 0;
            continue;
        }
        // The search starts one past `i`, so a comma inside quotes, which also ends a run, is
        // taken as ordinary text and the loop always moves on.
        std::size_t j = i + 1;
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            ++j;
        decoder.Feed(raw.substr(i, j - i), text);
        i = j;
    }
    if (!at_end && !quoted)
        Chop_trailing_blanks(text, chop_limit);
    if (is_list)
        list.push_back(text);
    return is_list;
}

bool Starts_with(std::u16string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (text[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// One byte per unit, with '?' for what does not fit, so positions are kept for reading binary data
// back.
std::string Latin1(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text)
        bytes += c < 0x100 ? static_cast<char>(c) : '?';
    return bytes;
}

// The number of arguments QSettings finds in "@Rect(1 2 3 4)" from the '(' at `open`.
std::size_t Argument_count(std::u16string_view text, std::size_t open) {
    // Each argument is taken to end at a space or ')': "1 2 3 4)" has three spaces and one ')', so
    // 4.
    std::size_t count = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i)
        count += text[i] == ' ' || text[i] == ')';
    return count;
}

// A QDataStream of a QVariant (version 4.0, big-endian), for the types read as plain
// numbers or text; other types are taken as not text.
std::optional<std::u16string> Variant_text(const std::string &bytes) {
    std::size_t at = 0;
    // Reads big-endian and moves `at` on; with too few bytes left, `value` is 0 and `at` stays.
    auto take = [&](std::size_t count, uint64_t &value) {
        value = 0;
        if (at + count > bytes.size())
            return false;
        for (std::size_t i = 0; i < count; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at++]);
        return true;
    };
    auto ascii = [](const std::string &text) { return std::u16string(text.begin(), text.end()); };
    uint64_t type;
    if (!take(4, type))
        return std::nullopt;
    uint64_t value = 0;
    switch (type) {
    case 1: // bool
        take(1, value);
        return ascii(value ? "true" : "false");
    case 2: // int
        take(4, value);
        return ascii(std::to_string(static_cast<int32_t>(value)));
    case 3: // unsigned int
        take(4, value);
        return ascii(std::to_string(static_cast<uint32_t>(value)));
    case 4: // long long
        take(8, value);
        return ascii(std::to_string(static_cast<int64_t>(value)));
    case 5: // unsigned long long
        take(8, value);
        return ascii(std::to_string(value));
    default:
        return std::nullopt;
    }
}

// What QSettings makes of one text value, as QVariant::toString then gives it.
std::optional<std::u16string> Value_text(const std::u16string &text) {
    // Forms are recognized only with a closing ')'; an '@' text that matches none is kept as it
    // stands, apart from the doubled sign below.
    if (!text.empty() && text.front() == '@') {
        if (text.back() == ')') {
            // Drops the 11 characters before the content and the final ')': "@ByteArray(ab)" has
            // 14, leaving 2. The bytes are then read as UTF-8, so C3 A9 becomes one character.
            if (Starts_with(text, "@ByteArray("))
                return From_utf8(Latin1(std::u16string_view(text).substr(11, text.size() - 12)));
            if (Starts_with(text, "@String("))
                return text.substr(8, text.size() - 9);
            if (Starts_with(text, "@Variant("))
                return Variant_text(Latin1(std::u16string_view(text).substr(9)));
            if (Starts_with(text, "@DateTime("))
                return std::nullopt;
            if (Starts_with(text, "@Rect(") && Argument_count(text, 5) == 4)
                return std::nullopt;
            if ((Starts_with(text, "@Size(") && Argument_count(text, 5) == 2) ||
                (Starts_with(text, "@Point(") && Argument_count(text, 6) == 2))
                return std::nullopt;
            if (text == u"@Invalid()")
                return std::nullopt;
        }
        // A text that really begins with '@' is written with two: "@@a" reads as "@a".
        if (Starts_with(text, "@@"))
            return text.substr(1);
    }
    return text;
}

// A list reads as an empty text, unless one of its items starts with a single '@' (a
// list of variants, which is not text).
std::optional<std::u16string> List_text(const std::vector<std::u16string> &list) {
    for (const auto &item : list)
        if (!item.empty() && item.front() == '@' && (item.size() < 2 || item[1] != '@'))
            return std::nullopt;
    return std::u16string();
}

} // namespace

bool Split_ini_sections(std::string_view data, Ini_sections &sections) {
    // A byte order mark left in place would hide a '[' on the first line from the header test
    // below.
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    // Empty stands for [General], which also receives the lines before the first header.
    std::u16string current;
    std::size_t current_start = 0;
    std::size_t at = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::ptrdiff_t equals = 0;
    bool ok = true;
    auto flush = [&](std::size_t end) {
        std::string &lines = sections[current];
        // A section met again is added to its earlier text; the line end keeps the two parts'
        // lines from joining.
        if (!lines.empty())
            lines += '\n';
        lines += data.substr(current_start, end - current_start);
    };
    while (Read_line(data, at, start, length, equals)) {
        const std::string_view line = data.substr(start, length);
        if (line.front() != '[')
            continue;
        flush(start);
        std::size_t close = line.find(']');
        if (close == std::string_view::npos) {
            // The split goes on with the rest of the line as the name, but the caller learns of
            // the failure.
            ok = false;
            close = line.size();
        }
        const std::string_view name = Trimmed(line.substr(1, close - 1));
        auto lower = [](std::string_view text) {
            std::string out(text);
            for (char &c : out)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            return out;
        };
        current.clear();
        // "[General]" in any letter case has no prefix, while "[%General]" names a section really
        // called that and gives "General/"; another name such as "a\b" gives "a/b/".
        if (lower(name) != "general") {
            if (lower(name) == "%general")
                current.assign(name.begin() + 1, name.end());
            else
                Append_unescaped_key(name, current);
            current += u'/';
        }
        current_start = at;
    }
    flush(data.size());
    return ok;
}

void Parse_ini_section(const std::u16string &section, std::string_view lines, Ini_keys &keys) {
    std::size_t at = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::ptrdiff_t equals = 0;
    while (Read_line(lines, at, start, length, equals)) {
        if (equals == -1)
            continue;
        const std::string_view line = lines.substr(start, length);
        // For "b = 1" in section "a/", the split is 2: "b " is trimmed to give the key "a/b", and
        // " 1" goes on as the value.
        const std::size_t split = static_cast<std::size_t>(equals) - start;
        std::u16string key = section;
        Append_unescaped_key(Trimmed(line.substr(0, split)), key);
        std::u16string text;
        std::vector<std::u16string> list;
        // Plain assignment, so a key given twice keeps the later value.
        keys[key] =
            Unescape_value(line.substr(split + 1), text, list) ? List_text(list) : Value_text(text);
    }
}

// Drops leading, trailing and repeated slashes: "/a//b/" becomes "a/b", and "/" becomes empty.
std::u16string Normalized_key(std::u16string_view key) {
    std::u16string out;
    for (char16_t c : key) {
        if (c == '/' && (out.empty() || out.back() == '/'))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace tamvik
