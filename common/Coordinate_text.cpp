// The G-code writer's numbers: the value rounded to 15 significant digits in plain digits.
#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tamvik {

namespace {

// The 15 significant digits of |value| as a whole number in [10^14, 10^15) and the decimal
// exponent of its first digit, from the exactly rounded scientific text.
void Fifteen_digits(double value, uint64_t &digits, int &exponent) {
    // d.dddddddddddddde±x..
    char sci[32];
    const char *end =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    digits = static_cast<uint64_t>(sci[0] - '0');
    for (int i = 2; i < 16; ++i)
        digits = digits * 10 + static_cast<uint64_t>(sci[i] - '0');
    const char *e = sci + 17; // the exponent's sign
    const bool negative = *e == '-';
    exponent = 0;
    for (++e; e < end; ++e)
        exponent = exponent * 10 + (*e - '0');
    if (negative)
        exponent = -exponent;
}

// Takes a power of ten off `digits` when it divides them; a constant divisor, so no division
// instruction is spent.
template <uint64_t Power, int Zeros> void Drop_zeros(uint64_t &digits, int &n) {
    if (digits % Power == 0) {
        digits /= Power;
        n -= Zeros;
    }
}

// The significant digits of 15 digits without their trailing zeros: how many are left.
int Without_trailing_zeros(uint64_t &digits) {
    // The first digit is not 0: at most 14 go, and at least one digit stays.
    int n = 15;
    Drop_zeros<100'000'000, 8>(digits, n);
    Drop_zeros<10'000, 4>(digits, n);
    Drop_zeros<100, 2>(digits, n);
    Drop_zeros<10, 1>(digits, n);
    return n;
}

// Writes the n significant digits of `digits`, the first at 10^exponent, in plain notation
// at o; returns the end. Each digit is written once, where it stands.
char *Lay_out(uint64_t digits, int n, int exponent, char *o) {
    if (exponent >= 0) {
        const int whole = exponent + 1; // digits before the point
        if (whole >= n) {
            o = Put_fixed_digits(o, static_cast<int64_t>(digits), n);
            std::memset(o, '0', static_cast<size_t>(whole - n));
            return o + whole - n;
        }
        // All the digits one place on, then those before the point back in front of it.
        Put_fixed_digits(o + 1, static_cast<int64_t>(digits), n);
        for (int i = 0; i < whole; ++i)
            o[i] = o[i + 1];
        o[whole] = '.';
        return o + n + 1;
    }
    *o++ = '0';
    *o++ = '.';
    std::memset(o, '0', static_cast<size_t>(-exponent - 1));
    o += -exponent - 1;
    return Put_fixed_digits(o, static_cast<int64_t>(digits), n);
}

// No digit is written below this decimal place: the longest coordinate text stays 18
// characters for any value below 1e15, and Grbl, which keeps 8 digits from the first one
// written, reads every such digit as 0 anyway.
constexpr int Decimals_max = 15;

// A small value whose 15 significant digits would pass the 15th decimal: rounded there
// instead, without "-0".
char *Put_15_decimals(char *out, double value) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, Decimals_max);
    char *last = res.ptr;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    const bool negative = buf[0] == '-';
    if (last - buf == (negative ? 2 : 1) && last[-1] == '0') {
        *out = '0';
        return out + 1;
    }
    std::memcpy(out, buf, static_cast<std::size_t>(last - buf));
    return out + (last - buf);
}

} // namespace

char *Put_coordinate(char *out, double value) {
    if (!std::isfinite(value) || value == 0.0) {
        *out = '0';
        return out + 1;
    }
    uint64_t digits = 0;
    int exponent = 0;
    Fifteen_digits(value, digits, exponent);
    const int n = Without_trailing_zeros(digits);
    if (exponent < 0 && n - exponent - 1 > Decimals_max)
        return Put_15_decimals(out, value);
    if (std::signbit(value))
        *out++ = '-';
    return Lay_out(digits, n, exponent, out);
}

char *Put_thousandths(char *out, int64_t thousandths) {
    const int64_t whole = thousandths / 1000;
    int fraction = static_cast<int>(thousandths % 1000);
    int digits = 1;
    for (int64_t rest = whole; rest >= 10; rest /= 10)
        ++digits;
    out = Put_fixed_digits(out, whole, digits);
    if (fraction == 0)
        return out;
    int decimals = 3;
    for (; fraction % 10 == 0; fraction /= 10)
        --decimals;
    *out++ = '.';
    return Put_fixed_digits(out, fraction, decimals);
}

void Append_coordinate(std::string &out, double value) {
    char text[Coordinate_room];
    out.append(text, Put_coordinate(text, value));
}

std::string Coordinate_text(double value) {
    std::string text;
    Append_coordinate(text, value);
    return text;
}

} // namespace tamvik
