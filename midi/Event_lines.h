// The text of the event lines of Liste_tran: mnemonic in columns 1-4, time in ms in 6-12,
// tick in 14-22, then fixed-width fields of low-order digits or a text. Written from the
// event records where a user or a file sees them (tamvik-cli events, the tests).
#pragma once

#include "midi/Midi_events.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// Where a field of an event line stands: its first column (1-based) and its width.
struct Event_column {
    std::size_t First;
    std::size_t Width;
    constexpr std::size_t After() const { return First + Width; }
};

inline constexpr Event_column Mnemonic_column{1, 4};
inline constexpr Event_column Time_column{Mnemonic_column.After() + 1, 7}; // 6-12
inline constexpr Event_column Tick_column{Time_column.After() + 1, 9};     // 14-22
// The fields after the tick: a blank and 5 digits each, the first at 24. NOTE's third
// field is its duration, 7 digits; TEMP's one field the tempo, 7 digits.
inline constexpr std::size_t Field_width = 5;
inline constexpr int Duration_width = 7;
inline constexpr std::size_t Tempo_width = 7;

// The largest values the time, tick and tempo fields hold: the converter refuses a piece
// beyond them rather than write a number cut to its low-order digits.
inline constexpr int64_t Time_max_ms = 9'999'999; // 2 h 46 min 39.999 s
inline constexpr int64_t Tick_max = 999'999'999;
inline constexpr int64_t Tempo_max = 9'999'999;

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
    // Appends the finished line (and the text after a blank when given) to `out`.
    void Append_to(std::string &out) const { out.append(Buf_, Size_); }
    void Append_to(std::string &out, std::string_view text) const;

  private:
    char Buf_[80]; // mnemonic, time, tick and up to six fields
    size_t Size_ = 0;
};

// Appends the lines of one event of `list` to `out`, each followed by '\n' (a note gives
// its NOTE and its NOOF line). Called by tamvik-cli events and Event_lines_text.
void Append_event_lines(std::string &out, const Event_list &list, const Midi_event &event);

// The lines of the whole list, one string each, in order; for the tests and the fuzzer.
std::vector<std::string> Event_lines_text(const Event_list &list);

// The note name of a key as NOTE lines show it: C3 for key 60, C2 for key 0.
std::string Note_name(int key);

} // namespace tamvik
