#include "midi/Event_lines.h"

#include "common/Numbers.h"

#include <array>
#include <charconv>
#include <cstring>

namespace tamvik {

static constexpr std::array<std::string_view, 12> Noms_notes = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                "F#", "G",  "G#", "A",  "A#", "B"};

Event_line::Event_line(std::string_view mnemonic, int64_t ms, int64_t tick) {
    std::memcpy(Buf_, mnemonic.data(), mnemonic.size());
    Size_ = mnemonic.size();
    Field(ms, static_cast<int>(Time_column.Width));
    Field(tick, static_cast<int>(Tick_column.Width));
}

Event_line &Event_line::Field(int64_t value, int width) {
    Buf_[Size_++] = ' ';
    // Put_fixed_digits returns the position after the last digit, from which the new length
    // follows.
    Size_ = static_cast<size_t>(Put_fixed_digits(Buf_ + Size_, value, width) - Buf_);
    return *this;
}

std::string Event_line::Text(std::string_view text) const {
    std::string line;
    line.reserve(Size_ + 1 + text.size());
    Append_to(line, text);
    return line;
}

namespace {

// A text of the piece (a MIDI text event, the file's name) on its event line: a line break
// in it would start a line of its own, which a reader would take for an event (an ENDF
// line among them), so it becomes a blank.
void Append_on_one_line(std::string &out, std::string_view text) {
    const std::size_t at = out.size();
    out += text;
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == '\n' || out[i] == '\r')
            out[i] = ' ';
}

} // namespace

void Event_line::Append_to(std::string &out, std::string_view text) const {
    out.append(Buf_, Size_);
    out += ' ';
    Append_on_one_line(out, text);
}

namespace {

// How the line of each kind is written: its mnemonic, how many byte fields follow the
// tick, and the width of the wide field after them (0: none).
struct Line_shape {
    std::string_view Mnemonic;
    int Bytes;
    int Wide;
};

constexpr std::array<Line_shape, static_cast<size_t>(Event_kind::Endf) + 1> Shapes = {{
    {"NOTE", 2, 0}, // written apart: see Append_event_lines
    {"KAFT", 3, 0}, {"CONC", 3, 0}, {"PRGC", 2, 0},
    {"CAFT", 2, 0}, {"PBEN", 1, 5}, {"MQTR", 1, 0},
    {"SNGP", 0, 5}, {"SNGS", 1, 0}, {"FXXX", 0, 0},
    {"SEQN", 0, 5}, {"TEXT", 0, 0}, {"AUTH", 0, 0},
    {"TNAM", 0, 0}, {"INST", 0, 0}, {"LYRC", 0, 0},
    {"MARK", 0, 0}, {"CUEP", 0, 0}, {"TEMP", 0, static_cast<int>(Tempo_width)},
    {"SMPT", 3, 0}, // and two more: see Append_event_lines
    {"TIME", 3, 5}, {"KEYS", 2, 0}, {"HEAD", 0, 0},
    {"ENDF", 0, 0},
}};

bool Is_text(Event_kind kind) {
    return kind >= Event_kind::Text && kind <= Event_kind::Cuep;
}

} // namespace

void Append_event_lines(std::string &out, const Event_list &list, const Midi_event &e) {
    const Line_shape &shape = Shapes[static_cast<size_t>(e.Kind)];
    switch (e.Kind) {
    case Event_kind::Note:
        Event_line("NOTE", e.Time_ms, e.Tick)
            .Field(Channel_of(e))
            .Field(Key_of(e))
            .Field(e.Valeur, Duration_width)
            .Field(e.Octets[2])
            .Append_to(out, Note_name(Key_of(e)));
        out += '\n';
        Event_line("NOOF", End_of(e), e.Tick).Field(Channel_of(e)).Field(Key_of(e)).Append_to(out);
        break;
    case Event_kind::Status: {
        static constexpr char Hex[] = "0123456789ABCDEF";
        const char mnemonic[4] = {'F', Hex[e.Octets[0] & 0x0F], 'X', 'X'};
        Event_line(std::string_view(mnemonic, 4), e.Time_ms, e.Tick).Append_to(out);
        break;
    }
    case Event_kind::Head:
        out += "HEAD ##10000  ";
        Append_on_one_line(out, list.Texts[static_cast<size_t>(e.Valeur)]);
        out += ' ';
        out += Fixed_digits(e.Time_ms, static_cast<int>(Time_column.Width));
        break;
    case Event_kind::Endf:
        out += "ENDF 9999999";
        break;
    default: {
        Event_line line(shape.Mnemonic, e.Time_ms, e.Tick);
        for (int i = 0; i < shape.Bytes; ++i)
            line.Field(e.Octets[static_cast<size_t>(i)]);
        if (e.Kind == Event_kind::Smpt)
            line.Field(e.Valeur / 256).Field(e.Valeur % 256);
        if (shape.Wide > 0)
            line.Field(e.Valeur, shape.Wide);
        if (Is_text(e.Kind))
            line.Append_to(out, list.Texts[static_cast<size_t>(e.Valeur)]);
        else
            line.Append_to(out);
        break;
    }
    }
    out += '\n';
}

std::vector<std::string> Event_lines_text(const Event_list &list) {
    std::vector<std::string> lines;
    std::string text;
    for (const Midi_event &event : list.Events) {
        text.clear();
        Append_event_lines(text, list, event);
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string Note_name(int key) {
    // The octave is written without its sign: keys 0 .. 23 give the digits 2 and 1.
    int octave = key / 12 - 2;
    std::string name(Noms_notes[static_cast<size_t>(key % 12)]);
    char digits[4];
    name.append(digits,
                std::to_chars(digits, digits + sizeof digits, octave < 0 ? -octave : octave).ptr);
    return name;
}

} // namespace tamvik
