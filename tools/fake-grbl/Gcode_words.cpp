/*
 * Splits a stored line into letters with numbers and sorts them into commands by modal group and
 * value words by letter. Read_words walks the line once: Read_number takes the number after each
 * letter, and Read_command looks G and M numbers up in the command table. The first error ends the
 * reading and leaves the words partly filled, so they are of use after Status_ok alone. Values
 * stay as written; units and meaning are settled by the interpreter.
 */
#include "tools/fake-grbl/Gcode_words.h"

#include "tools/fake-grbl/Grbl_codes.h"

#include <cmath>

namespace tamvik::fake_grbl {

namespace {

struct Command_row {
    char Letter;
    int Code; // ten times the number
    Modal_group Group;
};

// The G and M commands Grbl 1.1 takes that fake-grbl models (no probing, no dynamic
// tool length offset: G38.x and G43.1 are answered as unsupported).
const Command_row Commands[] = {
    {'G', 0, Group_motion},        {'G', 10, Group_motion},       {'G', 20, Group_motion},
    {'G', 30, Group_motion},       {'G', 800, Group_motion},      {'G', 40, Group_non_modal},
    {'G', 100, Group_non_modal},   {'G', 280, Group_non_modal},   {'G', 281, Group_non_modal},
    {'G', 300, Group_non_modal},   {'G', 301, Group_non_modal},   {'G', 530, Group_non_modal},
    {'G', 920, Group_non_modal},   {'G', 921, Group_non_modal},   {'G', 170, Group_plane},
    {'G', 180, Group_plane},       {'G', 190, Group_plane},       {'G', 900, Group_distance},
    {'G', 910, Group_distance},    {'G', 911, Group_arc_ijk},     {'G', 930, Group_feed_mode},
    {'G', 940, Group_feed_mode},   {'G', 200, Group_units},       {'G', 210, Group_units},
    {'G', 400, Group_cutter},      {'G', 490, Group_tool_length}, {'G', 540, Group_coordinates},
    {'G', 550, Group_coordinates}, {'G', 560, Group_coordinates}, {'G', 570, Group_coordinates},
    {'G', 580, Group_coordinates}, {'G', 590, Group_coordinates}, {'G', 610, Group_control},
    {'M', 0, Group_program},       {'M', 10, Group_program},      {'M', 20, Group_program},
    {'M', 300, Group_program},     {'M', 30, Group_spindle},      {'M', 40, Group_spindle},
    {'M', 50, Group_spindle},      {'M', 70, Group_coolant},      {'M', 80, Group_coolant},
    {'M', 90, Group_coolant},
};

const Command_row *Find(char letter, int code) {
    for (const Command_row &row : Commands)
        if (row.Letter == letter && row.Code == code)
            return &row;
    return nullptr;
}

constexpr std::string_view Value_letters = "FIJKLNPRSTXYZ";
constexpr std::string_view Never_negative = "FNPST";
constexpr double Max_tool_number = 255;

int Read_command(char letter, double value, Gcode_words &words) {
    // Splits the number to find its table code. 28.1 gives 28 and, after rounding, 10 hundredths,
    // so the code is 28 * 10 + 10 / 10 = 281; the rounding matters because 0.1 has no exact binary
    // form.
    const long whole = static_cast<long>(std::trunc(value));
    const long hundredths = std::lround((value - static_cast<double>(whole)) * 100);
    const Command_row *row = nullptr;
    if (hundredths == 0)
        row = Find(letter, static_cast<int>(whole * 10));
    else if (letter == 'G' && hundredths % 10 == 0)
        row = Find(letter, static_cast<int>(whole * 10 + hundredths / 10));
    if (row == nullptr) {
        const bool fraction = hundredths != 0;
        // Chooses between two errors. G1.5 has a known whole part, G1, and so counts as a bad
        // fraction, as does an M number with a fraction; G5.1 has no G5 behind it and is
        // unsupported.
        return fraction && (letter == 'M' || Find(letter, static_cast<int>(whole * 10)))
                   ? Command_value_not_integer
                   : Unsupported_command;
    }
    // One command per group and block: G0 G1 is refused, and so is G1 G1.
    if (words.Command[row->Group] >= 0)
        return Modal_group_violation;
    words.Command[row->Group] = row->Code;
    return Status_ok;
}

} // namespace

bool Read_number(std::string_view text, size_t &pos, double &value) {
    // Works on a copy, so pos and value stay untouched when no digit is found.
    size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // scale shrinks tenfold per decimal, so 1.25 adds up as 1 + 0.2 + 0.05. Both .5 and 5. are
    // accepted; a second point ends the number.
    double number = 0, scale = 1;
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point)
                number += (c - '0') * (scale /= 10);
            else
                number = number * 10 + (c - '0');
        } else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    value = negative ? -number : number;
    pos = i;
    return true;
}

int Read_words(std::string_view line, Gcode_words &words) {
    size_t pos = 0;
    while (pos < line.size()) {
        const char letter = line[pos++];
        if (letter < 'A' || letter > 'Z')
            return Expected_command_letter;
        double value = 0;
        if (!Read_number(line, pos, value))
            return Bad_number_format;
        // Commands set no bit in Present, so several G words can share a block, while a second X
        // is a repeated word.
        if (letter == 'G' || letter == 'M') {
            if (const int status = Read_command(letter, value, words))
                return status;
            continue;
        }
        if (Value_letters.find(letter) == std::string_view::npos)
            return Unsupported_command;
        if (letter == 'T' && value > Max_tool_number)
            return Max_value_exceeded;
        if (words.Has(letter))
            return Word_repeated;
        if (value < 0 && Never_negative.find(letter) != std::string_view::npos)
            return Negative_value;
        words.Present |= 1u << (letter - 'A');
        words.Value[letter - 'A'] = value;
    }
    return Status_ok;
}

} // namespace tamvik::fake_grbl
