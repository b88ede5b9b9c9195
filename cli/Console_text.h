// Standard output and standard error written through the C library's streams: tamvik-cli
// starts without setting up the C++ streams and their locale, a good part of a short
// command's start. The helpers' own std::cout stays in order with these, the C++ streams
// being synchronised with the C library's.
#pragma once

#include <cstddef>
#include <string_view>

namespace tamvik::cli {

// Appends to standard output: buffered, written out at exit or by Flush_output.
void Print(std::string_view text);
void Flush_output();

// The columns a text takes on a terminal: one a character, whatever its UTF-8 bytes, so a
// translated text lines up as the English one does.
std::size_t Text_columns(std::string_view text);

// Writes to standard error at once, after what standard output still holds, so the two keep
// their order on one terminal or in one file.
void Print_error(std::string_view text);

} // namespace tamvik::cli
