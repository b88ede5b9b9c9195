// The text of the event lines of Liste_tran: mnemonic in columns 1-4, time in ms in 6-12,
// tick in 14-19, then fixed-width fields of low-order digits or a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamvik {

// One line being put together in a fixed buffer, so the finished text is allocated once.
class Event_line {
  public:
    // Begins a line with its mnemonic, time in ms (7 digits) and tick (6 digits).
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
