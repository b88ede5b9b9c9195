/*
 * Converts between numbers and decimal text for settings, G-code fields and the user's locale.
 * Read_leading filters a text into a digit string for from_chars and tracks its power of ten
 * alongside, which lets the two Leading_number functions share one reading and tell overflow from
 * underflow. Put_fixed_digits fills its field from the right, and Fixed_digits wraps it in a
 * string. The locale functions swap the separator around conversions that know only ".".
 */
#include "Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

// Every conversion here uses from_chars/to_chars: they ignore the C locale, which Qt
// sets from the environment, so a decimal comma can never leak into G-code.

namespace tamvik {

namespace {

// The number a text starts with, as the leading-number rule reads it; `too_large` tells a
// number beyond a double's range (read as 0) from one that is merely tiny.
double Read_leading(std::string_view text, bool &too_large) {
    too_large = false;
    std::string digits;
    size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        digits += text[i++];
    bool any_digit = false;
    bool seen_point = false;
    // Power of ten of the first significant digit, before the exponent.
    int64_t magnitude = 0;
    bool significant = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any_digit = true;
            // Leaves in magnitude the exponent of the first nonzero digit: "250" ends at 2, while
            // "0.05" goes to -1 at the zero after the point and to -2 at the 5.
            if (!significant && c != '0') {
                significant = true;
                magnitude = seen_point ? magnitude - 1 : 0;
            } else if (significant && !seen_point) {
                ++magnitude;
            } else if (!significant && seen_point) {
                --magnitude;
            }
        } else if (c == '.' && !seen_point) {
            digits += c;
            seen_point = true;
        } else if (c == ' ' || c == '\t') {
            continue; // blanks between digits are ignored
        } else {
            break;
        }
    }
    if (!any_digit)
        return 0.0;
    int64_t power = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        size_t first_digit = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            exponent += text[j++];
        // An "e" without digits after it is no exponent: "5em" reads as 5.
        if (j > first_digit) {
            digits += exponent;
            // Its size only matters beyond a double's range: saturate far past it.
            for (size_t k = first_digit; k < j && power < 100000; ++k)
                power = power * 10 + (text[k] - '0');
            // The character before the first digit is the sign or the "e" itself, so the index is
            // valid either way.
            if (text[first_digit - 1] == '-')
                power = -power;
        }
    }
    const char *begin = digits.c_str();
    // from_chars accepts a leading minus but refuses a plus.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, digits.c_str() + digits.size(), value);
    // from_chars gives the same error for too large and too small and leaves value at 0. The
    // decimal exponent tells them apart: "1e400" gives 400, "1e-400" gives -400.
    if (result.ec == std::errc::result_out_of_range)
        too_large = significant && magnitude + power > 0;
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double Leading_number(std::string_view text) {
    bool too_large = false;
    return Read_leading(text, too_large);
}

bool Leading_number_too_large(std::string_view text) {
    bool too_large = false;
    Read_leading(text, too_large);
    return too_large;
}

char *Put_fixed_digits(char *out, int64_t value, int width) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint64_t v = value < 0 ? 0 : static_cast<uint64_t>(value);
    // Digits are written backwards from the end of the field, so what does not fit is dropped at
    // the front: 12345 in width 3 writes "45", then "3".
    char *p = out + width;
    auto put_pair = [&p](std::size_t pair) {
        *--p = pairs[2 * pair + 1];
        *--p = pairs[2 * pair];
    };
    // Wide steps while the value needs them, then narrow ones, which cost less.
    while (p - out >= 2 && v > UINT32_MAX) {
        put_pair(static_cast<std::size_t>(v % 100));
        v /= 100;
    }
    if (v > UINT32_MAX) { // one digit left to write
        if (p > out)
            *--p = static_cast<char>('0' + v % 10);
        return out + width;
    }
    // v is at most UINT32_MAX here, so the narrowing loses nothing.
    auto w = static_cast<uint32_t>(v);
    while (p - out >= 2) {
        put_pair(w % 100);
        w /= 100;
    }
    if (p > out)
        *--p = static_cast<char>('0' + w % 10);
    return out + width;
}

std::string Fixed_digits(int64_t value, int width) {
    std::string out(static_cast<size_t>(width), '0');
    Put_fixed_digits(out.data(), value, width);
    return out;
}

std::string Locale_number_text(double value, std::string_view decimal_separator) {
    std::string text = Coordinate_text(value);
    size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimal_separator);
    return text;
}

bool Locale_number_value(std::string_view text, std::string_view decimal_separator, double &value) {
    std::string s(text);
    // Only spaces and line ends are taken off; a tab stays and makes from_chars refuse the text.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    s.erase(0, start);
    if (!decimal_separator.empty() && decimal_separator != ".") {
        // With "," as separator, "1.234" is refused, as it would otherwise pass for a number just
        // above 1.
        if (s.find('.') != std::string::npos)
            return false;
        // Only the first separator is replaced: "1,2,3" becomes "1.2,3", which fails the
        // full-length check below.
        size_t sep = s.find(decimal_separator);
        if (sep != std::string::npos)
            s.replace(sep, decimal_separator.size(), ".");
    }
    const char *begin = s.c_str();
    if (*begin == '+')
        ++begin;
    double v = 0.0;
    auto res = std::from_chars(begin, s.c_str() + s.size(), v);
    // The whole text must be used up, and the "inf" and "nan" that from_chars accepts are refused;
    // value is left untouched on failure.
    if (res.ec != std::errc() || res.ptr != s.c_str() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string Fixed_pattern(double value, int int_digits, int decimals,
                          std::string_view decimal_separator) {
    if (!std::isfinite(value))
        value = 0.0;
    // The largest double has 309 digits before the point, so up to 90 decimals fit for any value.
    char buf[400];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    size_t int_len = text.find('.') == std::string::npos ? text.size() : text.find('.');
    if (static_cast<int>(int_len) < int_digits)
        text.insert(0, static_cast<size_t>(int_digits) - int_len, '0');
    // The sign comes after rounding and padding: -0.004 with two decimals gives "0.00" without a
    // minus, and -5.25 with two whole digits gives "-05.25".
    if (value < 0 && text.find_first_not_of("0.") != std::string::npos)
        text.insert(0, "-");
    // The separator is swapped last because the steps above look for ".".
    size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimal_separator);
    return text;
}

} // namespace tamvik
