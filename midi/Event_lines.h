// The text of the event lines of Liste_tran: mnemonic in columns 1-4, time in ms in 6-12,
// tick in 14-22, then fixed-width fields of low-order digits or a text. The writer and
// the one reader of those lines (the layout and the width search read them back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamvik {

// Where a field of an event line stands: its first column (1-based) and its width.
struct Event_column {
    std::size_t First;
    std::size_t Width;
    constexpr std::size_t After() const { return First + Width; }
};

inline constexpr Event_column Colonne_mnemonique{1, 4};
inline constexpr Event_column Colonne_temps{Colonne_mnemonique.After() + 1, 7}; // 6-12
inline constexpr Event_column Colonne_tick{Colonne_temps.After() + 1, 9};       // 14-22
// The fields after the tick: a blank and 5 digits each, the first at 24.
inline constexpr std::size_t Largeur_champ = 5;
constexpr Event_column Champ(std::size_t index) {
    return {Colonne_tick.After() + 1 + index * (Largeur_champ + 1), Largeur_champ};
}
// NOTE and NOOF: the channel (1 .. 16) is the first field (24-28); the key is the second
// field, read as its last three digits (32-34); NOTE's third is its duration, 7 digits.
inline constexpr Event_column Colonne_canal = Champ(0);
inline constexpr Event_column Colonne_note{Champ(1).After() - 3, 3};
inline constexpr int Largeur_duree = 7;
// TEMP: the first four of the tempo's seven digits (24-27), the quarter note in ms.
inline constexpr Event_column Colonne_noire{Champ(0).First, 4};
inline constexpr std::size_t Largeur_tempo = 7;

// The largest values the time, tick and tempo fields hold: the converter refuses a piece
// beyond them rather than write a number cut to its low-order digits.
inline constexpr int64_t Temps_max_ms = 9'999'999; // 2 h 46 min 39.999 s
inline constexpr int64_t Tick_max = 999'999'999;
inline constexpr int64_t Tempo_max = 9'999'999;

// An event line read back by its columns.
struct Event_fields {
    std::string_view Mnemonique;
    double Temps_ms = 0; // columns 6-12: a NOTE's start, a NOOF's end, any event's time
    double Note = 0;     // NOTE and NOOF: columns 32-34
    double Canal = 0;    // NOTE and NOOF: columns 24-28, the MIDI channel 1 .. 16
    double Noire_ms = 0; // TEMP: columns 24-27
};

// Reads a line by its columns; a field past the end of a short line reads 0, a field
// that holds no digits is read by the leading-number rule. Called by the layout
// (Liste_notes), the transposition advisor and the width search.
Event_fields Lit_ligne_evenement(std::string_view line);

// One line being put together in a fixed buffer, so the finished text is allocated once.
class Event_line {
  public:
    // Begins a line with its mnemonic, time in ms (7 digits) and tick (9 digits).
    Event_line(std::string_view mnemonic, int64_t ms, int64_t tick);
    // Appends a blank and the `width` low-order digits of a value.
    Event_line &Field(int64_t value, int width = 5);
    // The finished line; a text given here follows after a blank, one character per byte.
    std::string Text() const { return std::string(Buf_, Size_); }
    std::string Text(std::string_view text) const;

  private:
    char Buf_[80]; // mnemonic, time, tick and up to six fields
    size_t Size_ = 0;
};

// The note name of a key as NOTE lines show it: C3 for key 60, C2 for key 0.
std::string Note_name(int key);

} // namespace tamvik
