// The G-code writer's numbers: the value rounded to 15 significant digits in plain digits.
// Built with -ffp-contract=off: the exact product below needs every step rounded on its own.
#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tamvik {

namespace {

// The exact product a × b as the sum of the rounded product and its error (Dekker).
void Exact_product(double a, double b, double &product, double &error) {
    constexpr double Split = 134217729.0; // 2^27 + 1
    product = a * b;
    const double ca = Split * a, cb = Split * b;
    const double a_high = ca - (ca - a), a_low = a - a_high;
    const double b_high = cb - (cb - b), b_low = b - b_high;
    error = ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// The 15 significant digits of |value| as a whole number in [10^14, 10^15) and the decimal
// exponent of its first digit, from the exact product by a power of ten; false where the
// rounding is too close to call (near half of the last digit) or the value lies outside
// 10^-5 .. 10^15: the general formatting does those.
bool Fast_15_digits(double value, uint64_t &digits, int &exponent) {
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20}; // all exact
    const double a = std::fabs(value);
    if (!(a >= 1e-5 && a < 1e15))
        return false;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = static_cast<int>(bits >> 52) - 1023; // a lies in [2^binary, 2^(binary+1))
    // log10(2) is just above 1233/4096: the estimate is the exponent or one below it.
    int e = (binary * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - e;
        if (k < 0 || k > 20)
            return false;
        double product, error;
        Exact_product(a, Powers[k], product, error);
        if (product >= 1e15) {
            ++e;
            continue;
        }
        if (product < 1e14) {
            --e;
            continue;
        }
        const int64_t whole = static_cast<int64_t>(product); // product is positive: its floor
        const double fraction = (product - static_cast<double>(whole)) + error; // -1/16 .. 17/16
        if (fraction > 0.4999999 && fraction < 0.5000001)
            return false;
        digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        if (digits == 1'000'000'000'000'000) {
            digits /= 10;
            ++e;
        }
        exponent = e;
        return true;
    }
    return false;
}

// The same digits and exponent from the exactly rounded scientific text.
void Exact_15_digits(double value, char *digits, int &exponent) {
    // d.dddddddddddddde±x..
    char sci[32];
    const char *end =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14).ptr;
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    const char *e = sci + 17; // the exponent's sign
    const bool negative = *e == '-';
    exponent = 0;
    for (++e; e < end; ++e)
        exponent = exponent * 10 + (*e - '0');
    if (negative)
        exponent = -exponent;
}

// Writes n significant digits, the first at 10^exponent, in plain notation at o; returns the
// end. `digits` and `o` have 16 bytes of room past what is written: the common case copies
// constant sizes.
char *Lay_out(const char *digits, int n, int exponent, char *o) {
    if (exponent >= 0 && exponent < 15) {
        std::memcpy(o, digits, 16);
        if (exponent + 1 >= n) { // a whole number
            std::memset(o + n, '0', 16);
            return o + exponent + 1;
        }
        o[exponent + 1] = '.';
        std::memcpy(o + exponent + 2, digits + exponent + 1, 16);
        return o + n + 1;
    }
    if (exponent < 0 && exponent >= -6) {
        std::memcpy(o, "0.00000", 8);
        o += 1 - exponent;
        std::memcpy(o, digits, 16);
        return o + n;
    }
    if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', static_cast<size_t>(-exponent - 1));
        o += -exponent - 1;
        std::memcpy(o, digits, static_cast<size_t>(n));
        return o + n;
    }
    std::memcpy(o, digits, static_cast<size_t>(n));
    o += n;
    std::memset(o, '0', static_cast<size_t>(exponent + 1 - n));
    return o + exponent + 1 - n;
}

// No digit is written below this decimal place: the longest coordinate text stays 18
// characters for any value below 1e15, and Grbl, which keeps 8 digits from the first one
// written, reads every such digit as 0 anyway.
constexpr int Decimales_max = 15;

// A small value whose 15 significant digits would pass the 15th decimal: rounded there
// instead, without "-0".
void Append_15_decimals(std::string &out, double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, Decimales_max);
    char *last = res.ptr;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    const bool negative = buf[0] == '-';
    if (last - buf == (negative ? 2 : 1) && last[-1] == '0')
        out += '0';
    else
        out.append(buf, static_cast<std::size_t>(last - buf));
}

} // namespace

void Append_coordinate(std::string &out, double value) {
    if (!std::isfinite(value) || value == 0.0) {
        out += '0';
        return;
    }
    char digits[32];
    int exponent = 0;
    uint64_t whole = 0;
    if (Fast_15_digits(value, whole, exponent))
        Put_fixed_digits(digits, static_cast<int64_t>(whole), 15);
    else
        Exact_15_digits(value, digits, exponent);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    if (exponent < 0 && n - exponent - 1 > Decimales_max) {
        Append_15_decimals(out, value);
        return;
    }
    char text[400]; // a sign, "0." and 323 zeros before the digits of the smallest value
    char *o = text;
    if (std::signbit(value))
        *o++ = '-';
    out.append(text, Lay_out(digits, n, exponent, o));
}

std::string Coordinate_text(double value) {
    std::string text;
    Append_coordinate(text, value);
    return text;
}

} // namespace tamvik
