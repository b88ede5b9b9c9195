#include "midi/Event_lines.h"

#include "common/Numbers.h"

#include <array>
#include <charconv>
#include <cstring>

namespace tamvik {

static constexpr std::array<std::string_view, 12> Noms_notes = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

Event_line::Event_line(std::string_view mnemonic, int64_t ms, int64_t tick) {
    std::memcpy(Buf_, mnemonic.data(), mnemonic.size());
    Size_ = mnemonic.size();
    Field(ms, static_cast<int>(Colonne_temps.Width));
    Field(tick, static_cast<int>(Colonne_tick.Width));
}

Event_line &Event_line::Field(int64_t value, int width) {
    Buf_[Size_++] = ' ';
    Size_ = static_cast<size_t>(Put_fixed_digits(Buf_ + Size_, value, width) - Buf_);
    return *this;
}

std::string Event_line::Text(std::string_view text) const {
    std::string line;
    line.reserve(Size_ + 1 + text.size());
    line.append(Buf_, Size_);
    line += ' ';
    line += text;
    return line;
}

namespace {

std::string_view Columns(std::string_view line, Event_column column) {
    return column.First - 1 < line.size() ? line.substr(column.First - 1, column.Width)
                                          : std::string_view();
}

// A field's digits directly (the common case, on the layout's hot path), any other text by
// the leading-number rule, which gives the same value for plain digits.
double Field_number(std::string_view field) {
    double value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return Leading_number(field);
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

Event_fields Lit_ligne_evenement(std::string_view line) {
    Event_fields fields;
    fields.Mnemonique = Columns(line, Colonne_mnemonique);
    fields.Temps_ms = Field_number(Columns(line, Colonne_temps));
    if (fields.Mnemonique == "NOTE" || fields.Mnemonique == "NOOF") {
        fields.Note = Field_number(Columns(line, Colonne_note));
        fields.Canal = Field_number(Columns(line, Colonne_canal));
    }
    else if (fields.Mnemonique == "TEMP")
        fields.Noire_ms = Field_number(Columns(line, Colonne_noire));
    return fields;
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
