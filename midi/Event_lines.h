// The text of the event lines of Liste_tran: mnemonic in columns 1-4, time in ms in 6-12,
// tick in 14-19, then fixed-width fields of low-order digits or a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamvik {

// Begins a line with its mnemonic, time in ms (7 digits) and tick (6 digits).
std::string Event_line(std::string_view mnemonic, int64_t ms, int64_t tick);

// Appends a blank and the `width` low-order digits of a value.
void Add_field(std::string &line, int64_t value, int width = 5);

// Appends a blank and a text, one character per byte.
void Add_text(std::string &line, std::string_view text);

// The note name of a key as NOTE lines show it: C3 for key 60, C2 for key 0.
std::string Note_name(int key);

} // namespace tamvik
