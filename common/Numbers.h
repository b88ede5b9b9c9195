// Number reading and writing shared by every subsystem: the leading-number rule
// for settings and list items, rounding, fixed-width fields and the G-code coordinate text.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tamvik {

// Leading decimal number of a text: blanks skipped, "." the only decimal separator,
// optional exponent, reading stops at the first other character; no number reads 0.
double Leading_number(std::string_view text);
// True when the text's leading number lies beyond a double's range, which Leading_number
// reads as 0: the settings check refuses such a text instead of taking it for 0.
bool Leading_number_too_large(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
inline double Round_half_even(double value) {
    // Below 2^52, adding 2^52 leaves no fraction: the addition rounds half to even (the
    // program never leaves the default rounding mode), and taking 2^52 away is exact.
    constexpr double Two_52 = 4503599627370496.0;
    const double a = std::fabs(value);
    return a < Two_52 ? std::copysign((a + Two_52) - Two_52, value) : value; // NaN stays NaN
}

// Round_half_even, then clamped into the range of the integer type (no overflow trap).
template <typename T> T Round_clamped(double value) {
    if (std::isnan(value))
        return 0;
    const double r = Round_half_even(value);
    if (r <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}
inline int64_t Round_to_int64(double value) {
    return Round_clamped<int64_t>(value);
}
inline int32_t Round_to_int32(double value) {
    return Round_clamped<int32_t>(value);
}
inline int16_t Round_to_int16(double value) {
    return Round_clamped<int16_t>(value);
}

// The `width` low-order decimal digits of a non-negative value, zero-padded on the left.
std::string Fixed_digits(int64_t value, int width);
// The same digits written at `out` (width characters, no terminator); returns the end.
char *Put_fixed_digits(char *out, int64_t value, int width);

// Shortest decimal text with at most 15 significant digits and 15 decimals, "." as
// separator, never in exponent form (Grbl cannot read exponents): at most 18 characters
// for any value below 1e15, so 1e-300 is "0".
std::string Coordinate_text(double value);
// Appends Coordinate_text(value) without allocating.
void Append_coordinate(std::string &out, double value);
// The room Coordinate_text takes at most: a sign and the 309 digits of the largest double.
inline constexpr std::size_t Coordinate_room = 320;
// Writes Coordinate_text(value) at `out`, which has Coordinate_room bytes of room; returns
// the end. The G-code writer's inner loop.
char *Put_coordinate(char *out, double value);
// Put_coordinate(thousandths / 1000.0) for 0 <= thousandths < 10^15, without the search for
// its digits: the double nearest to the quotient is off by less than half the last of 15
// significant digits, so its text is the quotient's own decimals. The writer's Y values on
// a whole roll speed, milliseconds × mm/s / 1000.
char *Put_thousandths(char *out, int64_t thousandths);

// The same text with the user's decimal separator: how numbers are written where the
// user's locale applies both ways (resume file, fold length).
std::string Locale_number_text(double value, std::string_view decimal_separator);

// Reads a number written by Locale_number_text; false when the text is not a number.
bool Locale_number_value(std::string_view text, std::string_view decimal_separator, double &value);

// Fixed pattern such as "0.00" or "00.000": at least `int_digits` digits before the
// separator and exactly `decimals` after it, rounded half to even.
std::string Fixed_pattern(double value, int int_digits, int decimals,
                          std::string_view decimal_separator);

} // namespace tamvik
