#include "midi/Event_lines.h"

#include "common/Numbers.h"

#include <array>
#include <charconv>

namespace tamvik {

static constexpr std::array<std::string_view, 12> Noms_notes = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Long enough for every line but the texts, so a line is allocated once.
static constexpr size_t Usual_line_length = 56;

std::string Event_line(std::string_view mnemonic, int64_t ms, int64_t tick) {
    std::string line;
    line.reserve(Usual_line_length);
    line += mnemonic;
    Add_field(line, ms, 7);
    Add_field(line, tick, 6);
    return line;
}

void Add_field(std::string &line, int64_t value, int width) {
    line += ' ';
    line += Fixed_digits(value, width);
}

void Add_text(std::string &line, std::string_view text) {
    line.reserve(line.size() + 1 + text.size());
    line += ' ';
    line += text;
}

std::string Note_name(int key) {
    // The octave is written without its sign: keys 0 .. 23 give the digits 2 and 1.
    int octave = key / 12 - 2;
    std::string name(Noms_notes[static_cast<size_t>(key % 12)]);
    char digits[4];
    name.append(digits, std::to_chars(digits, digits + sizeof digits, octave < 0 ? -octave : octave).ptr);
    return name;
}

} // namespace tamvik
