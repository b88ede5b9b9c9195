#include "common/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace tamvik;

TEST(Leading_number, reads_the_number_at_the_start_of_a_text) {
    const struct {
        const char *text;
        double value;
    } cases[] = {{"4.2", 4.2}, {"4,2", 4},        {"250 mm", 250}, {"", 0},
                 {"abc", 0},   {"  -1.5x", -1.5}, {"1 2", 12},     {"1e3", 1000},
                 {"7e", 7},    {".5", 0.5},       {"+3", 3},       {"M3", 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Leading_number(c.text), c.value) << c.text;
}

// A number beyond a double's range reads 0 like no number: the settings check must tell it.
TEST(Leading_number, tells_a_number_too_large_for_a_double_from_a_tiny_one) {
    const std::string nines(5000, '9');
    const struct {
        std::string text;
        bool too_large;
    } cases[] = {{nines, true},       {"-" + nines + ".5", true},
                 {"1e400", true},     {"0.001e312", true},
                 {" 2e308 mm", true}, {"1e308", false},
                 {"1e-400", false},   {"0.0" + nines + "e-320", false},
                 {"abc", false},      {"0e999", false},
                 {"4.2", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(Leading_number_too_large(c.text), c.too_large) << c.text.substr(0, 20);
        if (c.too_large) {
            EXPECT_EQ(Leading_number(c.text), 0) << c.text.substr(0, 20);
        }
    }
}

TEST(Rounding, halves_go_to_the_even_neighbour_and_integers_clamp) {
    EXPECT_EQ(Round_half_even(2.5), 2);
    EXPECT_EQ(Round_half_even(3.5), 4);
    EXPECT_EQ(Round_half_even(-2.5), -2);
    EXPECT_EQ(Round_to_int16(1e9), 32767);
    EXPECT_EQ(Round_to_int32(-1e12), INT32_MIN);
    EXPECT_EQ(Round_to_int32(std::nan("")), 0);
}

TEST(Fixed_digits, keeps_the_low_order_digits) {
    EXPECT_EQ(Fixed_digits(500000, 7), "0500000");
    EXPECT_EQ(Fixed_digits(123456, 5), "23456");
    EXPECT_EQ(Fixed_digits(0, 3), "000");
    // Beyond 32 bits: the low digits of a wide value, down to its last one.
    EXPECT_EQ(Fixed_digits(987654321012345, 15), "987654321012345");
    EXPECT_EQ(Fixed_digits(987654321012345, 9), "321012345");
    EXPECT_EQ(Fixed_digits(98765432101, 1), "1");
    EXPECT_EQ(Fixed_digits(4294967296, 10), "4294967296");
}

TEST(Coordinate_text, is_shortest_plain_decimal_with_a_point_in_any_locale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a comma locale, where installed
    const struct {
        double value;
        const char *text;
    } cases[] = {{12.5, "12.5"},
                 {30, "30"},
                 {1.0 / 3, "0.333333333333333"},
                 {74.04, "74.04"},
                 {0.1 + 0.2, "0.3"},
                 {-4.8, "-4.8"},
                 {1e-7, "0.0000001"},
                 {1.5e17, "150000000000000000"},
                 {2.0 / 3 * 1e6, "666666.666666667"}, // more than 15 digits: rounded
                 {123456789012345678.0, "123456789012346000"},
                 {60.0 * 1234567 / 1000, "74074.02"},
                 {-0.0, "0"},
                 {0, "0"},
                 // Where the 15th digit is a close call: exact halves go to the even digit,
                 // a carry makes the next power of ten, and the edges of the common range.
                 {123456789012345.5, "123456789012346"},
                 {123456789012344.5, "123456789012344"},
                 {99999999999999.97, "100000000000000"},
                 {999999999999999.4, "999999999999999"},
                 {1e15, "1000000000000000"},
                 {9.999999999999999e-6, "0.00001"},
                 {2.5e-6, "0.0000025"},
                 {0.000123456789012345678, "0.000123456789012"}, // nothing below the 15th decimal
                 {1234.5678901234505, "1234.56789012345"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Coordinate_text(c.value), c.text) << c.text;
        std::string appended = "X";
        Append_coordinate(appended, c.value);
        EXPECT_EQ(appended, std::string("X") + c.text);
    }
    EXPECT_EQ(Coordinate_text(5e-324).find('e'), std::string::npos); // subnormal: no exponent
    std::setlocale(LC_ALL, "C");
}

// No digit below the 15th decimal: 1e-300 is 0, and no value below 1e15 takes more than the
// 18 characters of "-0." and 15 decimals, so no line of numbers outgrows Grbl's 79.
TEST(Coordinate_text, writes_nothing_below_the_15th_decimal) {
    const struct {
        double value;
        const char *text;
    } cases[] = {{1e-300, "0"},
                 {-1e-300, "0"},
                 {5e-324, "0"},
                 {4e-16, "0"},
                 {1e-15, "0.000000000000001"},
                 {-1.0 / 30, "-0.033333333333333"},
                 {0.05 + 1e-17, "0.05"},
                 {999999999999999.0, "999999999999999"},
                 {-0.123456789012345678, "-0.123456789012346"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Coordinate_text(c.value), c.text) << c.text;
        EXPECT_LE(Coordinate_text(c.value).size(), 18u) << c.text;
    }
}

// The writer's shortcut for Y values on a whole roll speed gives the general text of the
// double the road computes, milliseconds × speed / 1000: every count of thousandths up to
// two million, whole speeds over long rolls, and the edges of its range.
TEST(Coordinate_text, of_thousandths_is_the_text_of_their_quotient) {
    char fast[Coordinate_room], general[Coordinate_room];
    auto same = [&](int64_t thousandths, double value) {
        const std::string_view a(
            fast, static_cast<std::size_t>(Put_thousandths(fast, thousandths) - fast));
        const std::string_view b(
            general, static_cast<std::size_t>(Put_coordinate(general, value) - general));
        return a == b;
    };
    for (int64_t n = 0; n <= 2'000'000; ++n)
        ASSERT_TRUE(same(n, static_cast<double>(n) / 1000)) << n;
    for (const double speed : {1.0, 7.0, 60.0, 83.0, 120.0, 999.0, 1e6})
        for (int64_t ms = 0; ms < 1'000'000'000; ms += 1 + ms / 1000)
            ASSERT_TRUE(
                same(ms * static_cast<int64_t>(speed), static_cast<double>(ms) * speed / 1000))
                << ms << " ms at " << speed;
    for (const int64_t n :
         {int64_t{999}, int64_t{1000}, int64_t{1001}, int64_t{999'999'999'999'999},
          int64_t{100'000'000'000'000}, int64_t{123'456'789'012'345}})
        EXPECT_TRUE(same(n, static_cast<double>(n) / 1000)) << n;
}

TEST(Locale_numbers, round_trip_with_the_users_separator) {
    EXPECT_EQ(Locale_number_text(1234.5, ","), "1234,5");
    double v = 0;
    EXPECT_TRUE(Locale_number_value("1234,5", ",", v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_FALSE(Locale_number_value("12x", ".", v));
    EXPECT_FALSE(Locale_number_value("", ".", v));
    EXPECT_EQ(Fixed_pattern(9.5, 1, 3, ","), "9,500");
    EXPECT_EQ(Fixed_pattern(12.25, 2, 3, "."), "12.250");
    EXPECT_EQ(Fixed_pattern(0.004, 1, 2, "."), "0.00");
}
